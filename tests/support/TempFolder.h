/*
 * Ties a scratch directory to an object's lifetime; the process id and a counter in its name keep
 * parallel test programs and several objects apart.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        static int serial = 0;
        path = std::filesystem::temp_directory_path() /
               ("screwpuzzle_tests-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        // Without the error code a failed removal would throw, and a throw out of a destructor
        // ends the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

}  // namespace testsupport
