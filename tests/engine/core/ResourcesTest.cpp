/*
 * Checks which folder is chosen for the game's data and how file names are formed from it. The
 * fixture lays out a pretend installation in a temporary folder, and the main test adds candidate
 * folders from the weakest to the strongest, asking for the choice after each.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/io/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A moved or installed game: its program in <top>/bin, data in some of the places looked at.
class ResourcesTest : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time out of each other's folders.
    fs::path top = fs::temp_directory_path() / ("screwpuzzle-resources-" + std::to_string(::getpid()));
    fs::path program = top / "bin" / "screwpuzzle";
    fs::path override_ = top / "mine";
    fs::path beside = top / "bin" / "data";
    fs::path installed = top / "share" / "screwpuzzle" / "data";

    void SetUp() override { fs::create_directories(top / "bin"); }
    void TearDown() override { fs::remove_all(top); }
    // The levels subfolder is what makes a folder count as a data folder.
    static void Hold(const fs::path& folder) { fs::create_directories(folder / "levels"); }
    std::optional<fs::path> Chosen(bool withOverride) const {
        return Resources::Choose(Resources::Candidates(withOverride ? std::optional(override_) : std::nullopt, program));
    }
};
}  // namespace

TEST_F(ResourcesTest, TheOverrideThenBesideTheProgramThenInstalledThenTheBuildsOwn) {
    // The build's own folder comes last in the list, with or without the other two given.
    const fs::path build = Resources::Candidates(std::nullopt, std::nullopt).back();
    EXPECT_EQ(Resources::Candidates(override_, program),
              (std::vector<fs::path>{override_, beside, installed, build}));

    EXPECT_EQ(Chosen(true), Resources::Choose({build})) << "nothing moved: the build's data";
    Hold(installed);
    EXPECT_EQ(Chosen(true), installed);
    Hold(beside);
    EXPECT_EQ(Chosen(true), beside);
    fs::create_directories(override_);
    EXPECT_EQ(Chosen(true), beside) << "a folder without levels is no data folder";
    Hold(override_);
    EXPECT_EQ(Chosen(true), override_);
    EXPECT_EQ(Chosen(false), beside);
}

TEST_F(ResourcesTest, TheBuildTreeHoldsItsDataForProgramsRunFromIt) {
    EXPECT_TRUE(fs::is_directory(Resources::Root() / "levels")) << Resources::Root();
    EXPECT_TRUE(fs::exists(Resources::Root() / "strings" / "UILocalization.json"));
}

// Expected names come from the standard path join, including its edge cases: an absolute path such
// as /elsewhere/x replaces the folder, and an empty path leaves /data/ with a closing slash.
TEST(FolderResourcesNames, AFileIsNamedAsTheFolderJoinedWithItsPath) {
    const struct {
        const char* folder;
        const char* path;
    } cases[] = {{"/data", "levels/2.json"}, {"/data/", "levels/2.json"}, {"data", "a"},
                 {"", "levels/2.json"},      {"/data", ""},              {"/data", "/elsewhere/x"}};
    for (const auto& c : cases)
        EXPECT_EQ(FolderResources(c.folder).NameOf(c.path), (fs::path(c.folder) / c.path).string())
            << "folder \"" << c.folder << "\", path \"" << c.path << "\"";
}
