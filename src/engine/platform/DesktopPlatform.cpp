// The desktop's platform services. A desktop has no vibration motor: pulses are
// only counted.
#include "engine/platform/DesktopPlatform.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/apk/ApkResources.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "engine/platform/PlatformServices.h"

namespace fs = std::filesystem;

namespace engine::platform {
namespace {

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path HomeFolder() {
    if (auto home = EnvOrEmpty("HOME"); !home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return fs::current_path();
}

// A tester may run the game on a phone package's data: SCREWPUZZLE_RESOURCES
// naming a file (not a folder) is taken as an APK. One that cannot be opened
// is logged, and the data is looked for as usual.
void UseApkNamedByTheEnvironment() {
    const fs::path named = EnvOrEmpty("SCREWPUZZLE_RESOURCES");
    std::error_code error;
    if (named.empty() || !fs::is_regular_file(named, error)) return;
    try {
        Resources::Install(std::make_shared<ApkResources>(named));
        Log::Write("the game data is read from the assets of \"" + named.string() + "\"");
    } catch (const std::runtime_error& e) {
        Log::Warn(std::string("SCREWPUZZLE_RESOURCES: ") + e.what());
    }
}

}  // namespace

fs::path DesktopStorage::Folder() const {
    if (auto dir = EnvOrEmpty("SCREWPUZZLE_DATA_DIR"); !dir.empty()) return dir;
    if (auto xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty()) return fs::path(xdg) / "screwpuzzle";
    return HomeFolder() / ".local" / "share" / "screwpuzzle";
}

std::string EnvironmentLanguage::Preferred() const {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = EnvOrEmpty(variable);
        if (value.empty()) continue;
        // LANGUAGE is a colon-separated list in order of preference.
        return value.substr(0, value.find(':'));
    }
    return {};
}

void UsePlatformServices() {
    PersistentData::Install(std::make_shared<DesktopStorage>());
    Localization::InstallSystemLanguage(std::make_shared<EnvironmentLanguage>());
    UseApkNamedByTheEnvironment();
}

}  // namespace engine::platform
