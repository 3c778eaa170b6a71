#include "engine/io/KeptSettings.h"

#include <map>

#include "engine/io/PersistentData.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {
struct Kept {
    std::string folders;  // the shipped file's name and the player folder it was read for
    std::any value;
};
}  // namespace

std::any& KeptSettings::Slot(const std::string& fileName) {
    static std::map<std::string, Kept> kept;
    const std::string folders = Resources::Source()->NameOf(fileName) + '\n' + PersistentData::Get().string();
    Kept& slot = kept[fileName];
    if (slot.folders != folders) {
        slot.folders = folders;
        slot.value.reset();
    }
    return slot.value;
}

}  // namespace engine
