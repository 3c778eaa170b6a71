// settings.json (where the time service is) and data/adverts.json.
#include "FuzzSupport.h"
#include "startup/AdvertSettings.h"
#include "state/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    game::GameSettings::Parse(fuzz::Text(data, size), "settings.json");
    startup::AdvertSettings::Parse(fuzz::Text(data, size), "adverts.json");
    return 0;
}
