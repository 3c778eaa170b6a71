#include "menu/RankUI.h"

#include <nlohmann/json.hpp>

namespace menu {

std::string ToJsonText(const RankData& data) { return nlohmann::json{{"type", data.type}, {"score", data.score}}.dump(); }

void RankUI::ShowScore() {
    ShowOpenData();
    // Formed as a ranking service would take it; no service is connected.
    [[maybe_unused]] const std::string message = ToJsonText({.type = "showFriendsRank"});
}

}  // namespace menu
