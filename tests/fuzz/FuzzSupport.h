#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/io/Log.h"

// Shared by the fuzz targets: the input as text, a scratch folder of the
// process's own, and a quiet log (a target that logs every input would spend
// its time printing).
namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLog() {
    static const bool quiet = [] {
        engine::Log::SetStderr(false);
        return true;
    }();
    (void)quiet;
}

// A folder under /dev/shm when there is one (the targets write a file per
// input), emptied by Clear.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name) {
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
        path = base / ("screwpuzzle-fuzz-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    void Clear() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(path, error))
            std::filesystem::remove_all(entry.path(), error);
    }
    void Write(const std::string& fileName, std::string_view text) const {
        std::ofstream(path / fileName, std::ios::binary).write(text.data(), std::streamsize(text.size()));
    }
    std::filesystem::path path;
};

}  // namespace fuzz
