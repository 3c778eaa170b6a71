#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/scene/Component.h"

namespace board {

// Screw and box colours; the names are parts of resource paths and log lines.
enum class ColorState : int32_t {
    Red = 0,
    Green = 1,
    Blue = 2,
    Orange = 3,
    Pink = 4,
    Purple = 5,
    Yellow = 6,
    LightBlue = 7,
    LightGreen = 8,
    Gray = 9,
};

inline constexpr int kColorCount = 10;

inline constexpr std::array<std::string_view, kColorCount> kColorNames{
    "Red", "Green", "Blue", "Orange", "Pink", "Purple", "Yellow", "LightBlue", "LightGreen", "Gray"};

constexpr std::string_view ColorName(ColorState c) { return kColorNames[size_t(c)]; }

constexpr std::optional<ColorState> ColorFromName(std::string_view name) {
    for (size_t i = 0; i < kColorNames.size(); ++i)
        if (kColorNames[i] == name) return ColorState(int32_t(i));
    return std::nullopt;
}

// The base of the screw and box components: the colour they carry.
class UnitData : public engine::Component {
public:
    ColorState NowColor = ColorState::Red;
};

}  // namespace board
