#pragma once
#include <any>
#include <string>

namespace engine {

// Settings files read from the shipped data and the player's folder, kept once
// read: every scene build asks for them, and a file changed meanwhile counts
// from the next start, or from the first look after the shipped data or the
// player folder in use has changed.
class KeptSettings {
public:
    // What `load` gives for `fileName`, called again only once the folders changed.
    template <class Settings>
    static Settings Get(const std::string& fileName, Settings (*load)()) {
        std::any& kept = Slot(fileName);
        if (!kept.has_value()) kept = load();
        return std::any_cast<const Settings&>(kept);
    }

private:
    // The value kept for `fileName`, empty when none is, or when it was read
    // for other folders than those in use now.
    static std::any& Slot(const std::string& fileName);
};

}  // namespace engine
