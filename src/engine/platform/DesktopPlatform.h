#pragma once
#include "engine/io/Localization.h"
#include "engine/io/PersistentData.h"

namespace engine::platform {

// The player's folder on the desktop: $SCREWPUZZLE_DATA_DIR, else
// $XDG_DATA_HOME/screwpuzzle, else ~/.local/share/screwpuzzle.
class DesktopStorage final : public PlayerStorage {
public:
    std::filesystem::path Folder() const override;
};

// The language the environment asks for, as gettext reads it: the first set of
// LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG.
class EnvironmentLanguage final : public SystemLanguage {
public:
    std::string Preferred() const override;
};

}  // namespace engine::platform
