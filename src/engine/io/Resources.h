#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/BoundedJson.h"

namespace engine {

// Where the shipped data's files are read from: a folder on the desktop and in
// a browser (its preloaded files), the "assets/" of an APK on a phone. Paths
// are relative and "/"-separated ("levels/3.json"); a path that is absolute or
// holds an empty, "." or ".." part names nothing, so no path leaves the data.
class ResourceSource {
public:
    virtual ~ResourceSource() = default;
    // How messages name the file at `path` (a file path, "<archive>!assets/<path>").
    virtual std::string NameOf(std::string_view path) const = 0;
    // Whether a file (not a folder) lies at `path`.
    virtual bool Contains(std::string_view path) const = 0;
    // The whole file at `path`, at most `maxBytes` long, or what is wrong; the
    // error names the file as NameOf does.
    virtual BoundedText Read(std::string_view path, std::size_t maxBytes) const = 0;
    // The same into `text`, whose room a source may keep for the next read; returns
    // what is wrong, empty when the text was read.
    virtual std::string ReadInto(std::string_view path, std::size_t maxBytes, std::string& text) const;
};

// Whether `path` is relative, "/"-separated and free of empty, "." and ".." parts.
bool IsPlainResourcePath(std::string_view path);

// The shipped data in a folder.
class FolderResources final : public ResourceSource {
public:
    explicit FolderResources(std::filesystem::path folder) : root(std::move(folder)) {}
    std::string NameOf(std::string_view path) const override;
    bool Contains(std::string_view path) const override;
    BoundedText Read(std::string_view path, std::size_t maxBytes) const override;
    std::string ReadInto(std::string_view path, std::size_t maxBytes, std::string& text) const override;

private:
    std::filesystem::path root;
};

// The folder of the data the game ships with (levels, string tables, settings),
// found at run time so that the built game can be moved, installed or packaged.
// The first of these that holds a "levels" folder is taken:
//   1. the folder the environment variable SCREWPUZZLE_RESOURCES names;
//   2. "data" beside the running program;
//   3. "../share/screwpuzzle/data" beside it (an installed game);
//   4. the build's own data folder: the source tree's on the desktop, so that
//      programs and tests run from the build tree, the preloaded files in a browser.
// The game reads the data through Source(): that folder unless the platform
// installed another source (an APK's assets). The player's own files live
// elsewhere (PersistentData).
class Resources {
public:
    // Found on first use, then kept. When no candidate holds the data, the log
    // names every folder looked at and the build's folder is answered.
    static const std::filesystem::path& Root();
    // Tools and tests may point elsewhere; the source becomes that folder.
    static void SetRoot(std::filesystem::path folder);

    // What the shipped data is read from: the installed source, else Root()'s folder.
    static std::shared_ptr<const ResourceSource> Source();
    // The platform's source; none goes back to Root()'s folder.
    static void Install(std::shared_ptr<const ResourceSource> source);

    // The candidates in order, for an environment value and the running program.
    static std::vector<std::filesystem::path> Candidates(const std::optional<std::filesystem::path>& environment,
                                                         const std::optional<std::filesystem::path>& program);
    // The first candidate holding the data, if any.
    static std::optional<std::filesystem::path> Choose(const std::vector<std::filesystem::path>& candidates);
};

}  // namespace engine
