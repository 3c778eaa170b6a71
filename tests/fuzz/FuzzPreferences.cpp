// The "Preferences" file: read on first use in a folder, values read and set.
#include "FuzzSupport.h"
#include "engine/io/PersistentData.h"
#include "engine/io/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    // The store reads its file again whenever the folder changes: two folders in turn.
    static const fuzz::ScratchFolder folders[2] = {fuzz::ScratchFolder("prefs-a"), fuzz::ScratchFolder("prefs-b")};
    static int turn = 0;
    const fuzz::ScratchFolder& folder = folders[turn ^= 1];
    folder.Clear();
    folder.Write("Preferences", fuzz::Text(data, size));
    engine::PersistentData::Set(folder.path);
    const float music = engine::Preferences::GetFloat("Music", 1);
    const int shake = engine::Preferences::GetInt("Shake", 1);
    engine::Preferences::SetFloat("Sound", music);
    engine::Preferences::SetInt("firstPlay", shake);
    return 0;
}
