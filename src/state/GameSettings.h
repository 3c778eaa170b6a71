#pragma once
#include <string>
#include <string_view>

namespace game {

// Where the game finds its time service. Read from "settings.json" in the
// persistent data folder when present, e.g.
//   {"time_service_url": "https://time.example.com", "time_service_ca_file": ""}
// then overridden by SCREWPUZZLE_TIME_URL and SCREWPUZZLE_TIME_CA.
struct GameSettings {
    std::string time_service_url = "https://127.0.0.1:47300";
    // Extra CA certificate to trust; by default the one the bundled time
    // service writes, "<data folder>/timeserver/ca.pem". Empty: none.
    std::string time_service_ca_file;

    static GameSettings Defaults();
    static GameSettings Load();
    // Settings from a settings.json text over the defaults; problems (bad JSON,
    // unknown or mistyped members) are logged naming `fileName`, and the
    // affected values keep their defaults.
    static GameSettings Parse(std::string_view text, const std::string& fileName);
};

}  // namespace game
