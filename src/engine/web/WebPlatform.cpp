// The browser's platform services. The shipped data is the page's preloaded
// files, found as a folder; the page (web/page.js) mounts the player's folder
// on the browser's lasting storage and copies it there after every finished file.
#include <emscripten.h>

#include <memory>

#include "engine/io/Haptics.h"
#include "engine/io/Localization.h"
#include "engine/io/PersistentData.h"
#include "engine/platform/PlatformServices.h"

namespace engine::platform {
namespace {

// The folder SDL's per-user path gives in a browser, kept so that existing saves stay found.
class PageStorage final : public PlayerStorage {
public:
    std::filesystem::path Folder() const override { return "/libsdl/screwpuzzle"; }
};

// A pulse of 40 ms where the browser can vibrate (phones); nothing elsewhere.
EM_JS(void, VibrateOnce, (), {
  if (navigator.vibrate) navigator.vibrate(40);
});

class PageVibration final : public HapticMotor {
public:
    void Pulse() override { VibrateOnce(); }
};

// The browser's first preferred language ("zh-CN"), cut to fit `size` bytes.
EM_JS(void, BrowserLanguage, (char* buffer, int size), {
  var tag = (navigator.languages && navigator.languages[0]) || navigator.language || '';
  stringToUTF8(tag, buffer, size);
});

class PageLanguage final : public SystemLanguage {
public:
    std::string Preferred() const override {
        char tag[64] = {};
        BrowserLanguage(tag, int(sizeof tag));
        return tag;
    }
};

}  // namespace

void UsePlatformServices() {
    PersistentData::Install(std::make_shared<PageStorage>());
    Localization::InstallSystemLanguage(std::make_shared<PageLanguage>());
    Haptics::Install(std::make_shared<PageVibration>());
}

}  // namespace engine::platform
