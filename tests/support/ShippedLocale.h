#pragma once
#include <string>

#include "engine/io/Localization.h"
#include "engine/io/Resources.h"

namespace testsupport {

// Chooses a language from the shipped string table while it lives, then gives back
// the one chosen before.
class ShippedLocale {
public:
    explicit ShippedLocale(const char* locale) {
        engine::Localization::LoadFile(engine::Resources::Root() / "strings" / "UILocalization.json");
        engine::Localization::SetLocale(locale);
    }
    ~ShippedLocale() { engine::Localization::SetLocale(before); }
    ShippedLocale(const ShippedLocale&) = delete;
    ShippedLocale& operator=(const ShippedLocale&) = delete;

private:
    std::string before = engine::Localization::SelectedLocale();
};

}  // namespace testsupport
