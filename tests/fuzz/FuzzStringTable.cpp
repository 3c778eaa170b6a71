// The localised string table "UILocalization", loaded from its file, then read.
#include "FuzzSupport.h"
#include "engine/io/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    // Static, so one folder serves all inputs of the process, while the table file is written for
    // each input.
    static const fuzz::ScratchFolder folder("strings");
    folder.Write("UILocalization.json", fuzz::Text(data, size));
    if (engine::Localization::LoadFile(folder.path / "UILocalization.json"))
        for (const std::string& locale : engine::Localization::Locales()) {
            // Get takes no locale, so each one is made current before the lookup.
            engine::Localization::SetLocale(locale);
            (void)engine::Localization::Get("UILocalization", "Warning_NetFailed");
        }
    return 0;
}
