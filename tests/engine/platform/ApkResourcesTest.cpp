// The shipped data read from a real APK (a zip archive) built by the test.
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <stdexcept>

#include "content/play/GameSession.h"
#include "content/scene/LevelLibrary.h"
#include "engine/apk/ApkResources.h"
#include "engine/io/Localization.h"
#include "engine/io/Log.h"
#include "engine/platform/PlatformServices.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::ApkResources;
using testsupport::ScopedEnv;
using testsupport::TempFolder;

namespace {

// Built from the test folder that the build passes in, so it does not depend on the working
// directory.
const fs::path kData = fs::path(SCREW_TEST_DIR) / ".." / "data";

std::string FileText(const fs::path& path) {
    // Binary mode keeps the bytes as they are, which matters for archives and for comparing
    // lengths.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Entry {
    std::string name;  // ending in "/": a folder entry
    std::string text;
    bool deflate = true;
};

// Builds an archive from the entries in their given order. The ASSERT macros need a void function
// and leave just this one, so the calling test carries on after a failure here.
void WriteZip(const fs::path& path, const std::vector<Entry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << error;
    for (const Entry& e : entries) {
        if (e.name.ends_with('/')) {
            // libzip adds the final slash of a folder entry itself, so it is cut off first.
            ASSERT_GE(zip_dir_add(archive, e.name.substr(0, e.name.size() - 1).c_str(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        // The source points into the entry's text without copying it, and the 0 means libzip will
        // not free it. The entries must therefore live until zip_close, which does the reading and
        // writing.
        zip_source_t* source = zip_source_buffer(archive, e.text.data(), e.text.size(), 0);
        const zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << e.name << ": " << zip_strerror(archive);
        zip_set_file_compression(archive, zip_uint64_t(index), e.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// The game's data folder as the phone build packs it: every file under "assets/".
std::vector<Entry> PackedData() {
    // Starts with an entry outside the assets and a folder entry, as neither should disturb a
    // reader.
    std::vector<Entry> entries{{"classes.dex", "dex\n"}, {"assets/levels/", ""}};
    for (const auto& file : fs::recursive_directory_iterator(kData))
        if (file.is_regular_file())
            entries.push_back({"assets/" + fs::relative(file.path(), kData).generic_string(), FileText(file.path())});
    return entries;
}

class ApkResourcesTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Uses folder.path, so it has to be declared after folder.
    fs::path apk = folder.path / "game.apk";
};

}  // namespace

TEST_F(ApkResourcesTest, StoredAndDeflatedAssetsReadBackWhole) {
    const std::string big(300000, 'x');
    WriteZip(apk, {{"assets/a/stored.txt", "stored text", false},
                   {"assets/a/deflated.txt", big, true},
                   {"assets/empty.txt", "", false},
                   {"assets/a/", ""},
                   {"levels/outside.json", "{}"}});
    const ApkResources source(apk);
    struct Case {
        const char* path;
        // No value means the path must be refused; an empty string means a file that exists and
        // has no bytes. The case of empty.txt depends on this difference.
        std::optional<std::string> text;
    };
    const Case cases[] = {{"a/stored.txt", "stored text"}, {"a/deflated.txt", big}, {"empty.txt", ""},
                          {"a", std::nullopt},  // a folder entry is no file
                          {"levels/outside.json", std::nullopt}};  // only the assets are the game's data
    for (const Case& c : cases) {
        EXPECT_EQ(source.Contains(c.path), c.text.has_value()) << c.path;
        // The limit equals the size of the largest file, so a file of exactly the limit is still
        // accepted. The check after the loop lowers it by one, to 299999, and gets an error.
        EXPECT_EQ(source.Read(c.path, big.size()).text, c.text) << c.path;
    }
    EXPECT_EQ(source.Read("a/deflated.txt", big.size() - 1).error,
              "\"" + apk.string() + "!assets/a/deflated.txt\": is 300000 bytes, more than the limit of 299999");
}

TEST_F(ApkResourcesTest, AnEntryWhoseBytesWereDamagedIsRefusedNamingIt) {
    const std::string text(4000, 'a');
    // Stored without compression, so the text can be found as it is in the archive's bytes.
    WriteZip(apk, {{"assets/levels/1.json", text, false}});
    std::string bytes = FileText(apk);
    // Changes one byte and no length, so the entry still looks whole and its checksum is what
    // gives the damage away.
    bytes[bytes.find(text) + 100] = 'b';
    // The temporary stream closes at the end of this statement, so the new bytes are on disk
    // before the archive is opened.
    std::ofstream(apk, std::ios::binary | std::ios::trunc) << bytes;
    const engine::BoundedText read = ApkResources(apk).Read("levels/1.json", 1 << 20);
    EXPECT_FALSE(read.text);
    // Searching backwards from position 0 can match just at the start, so this tests that the
    // error begins with the file's name.
    EXPECT_EQ(read.error.rfind("\"" + apk.string() + "!assets/levels/1.json\": cannot be read: ", 0), 0u) << read.error;
}

// Both kinds of source refuse the same paths, and say which file they meant.
TEST_F(ApkResourcesTest, PathsThatLeaveTheDataAreRefusedByEverySource) {
    fs::create_directories(folder.path / "data" / "levels");
    std::ofstream(folder.path / "secret") << "secret";
    // Joining "assets/" and "../secret" gives the name of a real entry here, and the folder source
    // has a real file at that place too. A refusal thus comes from the path's form, not from a
    // file that happens to be absent.
    WriteZip(apk, {{"secret", "secret"}, {"assets/../secret", "secret"}, {"assets/levels/1.json", "{}"}});
    const ApkResources archive(apk);
    const engine::FolderResources directory(folder.path / "data");
    for (const engine::ResourceSource* source : {static_cast<const engine::ResourceSource*>(&archive),
                                                 static_cast<const engine::ResourceSource*>(&directory)}) {
        // Some of these would lead back inside the data, such as "levels//1.json", yet they are
        // refused too: one file has one accepted spelling.
        for (const char* path : {"../secret", "/etc/passwd", "levels/../../secret", "levels//1.json", "./levels/1.json",
                                 "", "levels/"}) {
            EXPECT_FALSE(source->Contains(path)) << path;
            const engine::BoundedText read = source->Read(path, 1024);
            EXPECT_FALSE(read.text) << path;
            EXPECT_NE(read.error.find("not a path inside the game data"), std::string::npos) << read.error;
        }
        // A well-formed path with no file behind it gets a different error, one that names the
        // place searched.
        const engine::BoundedText missing = source->Read("levels/2.json", 1024);
        EXPECT_NE(missing.error.find(source->NameOf("levels/2.json")), std::string::npos) << missing.error;
    }
    EXPECT_EQ(archive.NameOf("levels/2.json"), apk.string() + "!assets/levels/2.json");
}

TEST_F(ApkResourcesTest, AnArchiveThatCannotBeOpenedIsNamedWithTheCause) {
    WriteZip(folder.path / "whole.apk", {{"assets/levels/1.json", std::string(5000, 'y')}});
    const std::string whole = FileText(folder.path / "whole.apk");
    // A zip's directory is at its end, so the first half alone has lost the list of entries.
    std::ofstream(folder.path / "cut.apk", std::ios::binary) << whole.substr(0, whole.size() / 2);
    std::ofstream(folder.path / "text.apk") << "not an archive\n";
    struct Case {
        fs::path path;
        const char* cause;
    };
    const Case cases[] = {{folder.path / "missing.apk", "no such archive"},
                          {folder.path, "not a regular file"},
                          {folder.path / "text.apk", "Not a zip archive"},
                          {folder.path / "cut.apk", "cannot be opened"}};
    for (const Case& c : cases) {
        try {
            ApkResources opened(c.path);
            // Reached when the constructor does not throw, which is itself the failure.
            ADD_FAILURE() << c.path << " opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + c.path.string() + "\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << e.what();
        }
    }
}

TEST_F(ApkResourcesTest, TheLevelLoaderReadsTheArchivesLevels) {
    WriteZip(apk, PackedData());
    const content::LevelLibrary levels(std::make_shared<ApkResources>(apk));
    // Compares the serialized forms, so the level from the archive must match the one loaded
    // straight from the data folder in all that is serialized.
    EXPECT_EQ(content::SerializeLevel(levels.Load(7)), content::SerializeLevel(content::LoadLevelFile((kData / "levels" / "7.json").string())));
    EXPECT_EQ(levels.PathOf(7), apk.string() + "!assets/levels/7.json");
    try {
        levels.Load(1000);
        ADD_FAILURE() << "level 1000 loaded";
    } catch (const content::LevelError& e) {
        // The whole message is compared: the place inside the archive, then the level number.
        EXPECT_EQ(std::string(e.what()), apk.string() + "!assets/levels/1000.json: level 1000 does not exist");
    }
}

// A desktop tester points SCREWPUZZLE_RESOURCES at a package: the game's level
// and string table come from its assets, with no data folder anywhere.
TEST_F(ApkResourcesTest, AGameRunsOnThePackagesDataAlone) {
    WriteZip(apk, PackedData());
    // Points at a folder that does not exist, so a read that bypassed the package would fail.
    engine::Resources::SetRoot(folder.path / "no-data");
    {
        ScopedEnv resources("SCREWPUZZLE_RESOURCES", apk.string());
        // Must run inside this block, while the variable is set. The source it installs stays in
        // use after the block ends.
        engine::platform::UsePlatformServices();
    }
    // NameOf names a place without needing a file there, so "x" is enough to show which source is
    // installed.
    ASSERT_EQ(engine::Resources::Source()->NameOf("x"), apk.string() + "!assets/x");

    engine::LogCapture log;
    content::GameSession session({.level = 3, .seed = 1, .dataDir = (folder.path / "player").string()});
    session.StartPlay();
    session.World().Step();
    EXPECT_NE(session.World().Find("Level"), nullptr);
    engine::Localization::SetLocale("Chinese (Simplified) (zh)");
    EXPECT_EQ(engine::Localization::Get("UILocalization", "Time_Day"), "天");
    // A line with "no-data" in it would show that something still looked in the missing folder.
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("no-data"), std::string::npos) << line;
    // Resources is shared by the whole process, so the package is taken out before the next test.
    engine::Resources::Install(nullptr);
}

TEST_F(ApkResourcesTest, AnUnusablePackageNamedByTheEnvironmentIsLoggedAndSkipped) {
    std::ofstream(apk) << "not an archive\n";
    // The fallback has to be set first, because a package that cannot be opened leaves the
    // existing source in place.
    engine::Resources::SetRoot(kData);
    engine::LogCapture log;
    {
        ScopedEnv resources("SCREWPUZZLE_RESOURCES", apk.string());
        engine::platform::UsePlatformServices();
    }
    EXPECT_TRUE(log.Contains("SCREWPUZZLE_RESOURCES: \"" + apk.string() + "\": cannot be opened")) << log.Lines().size();
    // A plain folder path, without "!assets/", shows that the data folder is still the source.
    EXPECT_EQ(engine::Resources::Source()->NameOf("x"), (kData / "x").string());
}
