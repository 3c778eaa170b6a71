#pragma once
#include <string>
#include <string_view>

namespace startup {

// The advert network's ids of this build and how the desktop stand-ins behave.
// Read from "adverts.json" in the shipped data folder, then from "adverts.json"
// in the player's data folder when there is one there (its members win):
//   {"app_ID": "", "app_Key": "", "banner_ID": "", "reward_ID": "", "interstitialAd_ID": "",
//    "desktop": {"login_seconds": 0.2, "login_fail_code": 0, "advert_seconds": 5, "advert_fail_code": 0}}
// A build for the phone fills in the ids; the desktop game needs none.
struct AdvertSettings {
    std::string app_ID, app_Key, banner_ID, reward_ID, interstitialAd_ID;

    struct Desktop {
        double login_seconds = 0.2;  // 0 to 10
        int login_fail_code = 0;     // not 0: the stand-in log-in fails with it
        int advert_seconds = 5;      // 0 to 60; 0 skips the stand-in advert as if it were watched
        int advert_fail_code = 0;    // not 0: every stand-in rewarded advert fails with it
    } desktop;

    static constexpr size_t kMaxFileBytes = 64 * 1024;
    static constexpr int kMaxDepth = 4;

    static AdvertSettings Load();
    // What Load gives, read once for the shipped data and player folder in use and
    // kept by the engine's KeptSettings: every scene build asks for the settings,
    // and a file changed meanwhile counts from the next start (or once the player
    // folder changes).
    static AdvertSettings Kept();
    // Members of a settings text over `base`. Problems (bad JSON, a file over
    // kMaxFileBytes or nested deeper than kMaxDepth, a key twice, unknown,
    // mistyped or out-of-range members) are logged naming
    // `fileName` and the member; those members keep their values from `base`.
    static AdvertSettings Parse(std::string_view text, const std::string& fileName, AdvertSettings base);
    static AdvertSettings Parse(std::string_view text, const std::string& fileName);
};

}  // namespace startup
