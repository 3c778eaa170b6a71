// Level files: every file the loader accepts must build on the board, run, and
// write back to the same level. Byte flips rarely keep a level valid JSON, so a
// mutator of its own changes the geometry of valid files: odd numbers,
// repeated, dropped and swapped points, holes and planes.
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "FuzzSupport.h"
#include "content/level/LevelData.h"
#include "content/play/GameSession.h"
#include "content/scene/LevelLibrary.h"
#include "engine/scene/World.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using nlohmann::json;

void Collect(json& value, std::vector<json*>& numbers, std::vector<json*>& arrays) {
    if (value.is_number()) numbers.push_back(&value);
    if (value.is_array() && !value.empty()) arrays.push_back(&value);
    if (value.is_structured())
        for (auto& child : value) Collect(child, numbers, arrays);
}

double OddNumber(double near, std::mt19937& random) {
    const double odd[] = {0, -near, near * 2, near + 1e-6, near - 0.4, 3e38, -3e38, 2147483648.0, 1e-30, 4, -5, 3, 360};
    return odd[random() % std::size(odd)];
}

void MutateGeometry(json& doc, std::mt19937& random) {
    std::vector<json*> numbers, arrays;
    Collect(doc, numbers, arrays);
    if (!numbers.empty() && random() % 2 == 0) {
        json& number = *numbers[random() % numbers.size()];
        number = OddNumber(number.get<double>(), random);
        return;
    }
    if (arrays.empty()) return;
    json& list = *arrays[random() % arrays.size()];
    const size_t i = random() % list.size(), j = random() % list.size();
    switch (random() % 3) {
        case 0: list.insert(list.begin() + long(i), list[i]); break;  // repeated
        case 1: list.erase(list.begin() + long(i)); break;            // dropped
        default: std::swap(list[i], list[j]); break;                  // swapped
    }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    std::mt19937 random(seed);
    json doc = json::parse(fuzz::Text(data, size), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || random() % 4 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    MutateGeometry(doc, random);
    const std::string text = doc.dump();
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    content::LevelData level;
    try {
        level = content::ParseLevel(fuzz::Text(data, size), "fuzz.json");
    } catch (const content::LevelError&) {
        return 0;  // refused with a message: what the loader is for
    }
    // Accepted: it writes back to the same level, and the board builds it and runs.
    const content::LevelData again = content::ParseLevel(content::SerializeLevel(level), "again.json");
    if (content::SerializeLevel(again) != content::SerializeLevel(level)) __builtin_trap();
    // The game's own world (its templates and materials), without a level of its own.
    static const fuzz::ScratchFolder folder("level");
    static content::GameSession session({.dataDir = folder.path.string()});
    engine::World& world = session.World();
    const auto root = content::BuildLevel(world, level).Ref();
    world.RunFrames(3);
    if (engine::SceneObject* built = root.Get()) built->Destroy();
    world.RunFrames(1);
    return 0;
}
