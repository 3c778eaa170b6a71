#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/Resources.h"

struct zip;

namespace engine {

// The shipped data inside an APK (a zip archive): the files under its
// "assets/" folder, as the phone build packs them. Entries may be stored or
// deflated; encrypted entries and other compression methods are refused by
// name. A read never holds more than the caller's limit, whatever size the
// archive claims. Used from one thread at a time.
class ApkResources final : public ResourceSource {
public:
    // Opens and checks the archive; throws std::runtime_error naming it and
    // the cause (missing, not a regular file, not a zip archive, damaged).
    explicit ApkResources(std::filesystem::path apk);
    ~ApkResources() override;

    std::string NameOf(std::string_view path) const override;
    bool Contains(std::string_view path) const override;
    BoundedText Read(std::string_view path, std::size_t maxBytes) const override;

private:
    struct Close {
        void operator()(zip* archive) const;
    };
    // The entry's index, or -1.
    long long Locate(std::string_view path) const;

    std::filesystem::path apk;
    std::unique_ptr<zip, Close> archive;
};

}  // namespace engine
