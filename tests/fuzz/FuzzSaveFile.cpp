// The save file "GameData" as the game loads it at start: read, checked, set
// aside when unusable, mended value by value, and saved again.
#include "FuzzSupport.h"
#include "engine/io/PersistentData.h"
#include "state/GlobalManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const fuzz::ScratchFolder folder("save");
    static const bool set = (engine::PersistentData::Set(folder.path), true);
    (void)set;
    folder.Clear();
    folder.Write("GameData", fuzz::Text(data, size));
    game::GlobalManager::ResetForTests();
    game::GlobalManager::Instance().Load();
    return 0;
}
