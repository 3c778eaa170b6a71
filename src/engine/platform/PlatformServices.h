#pragma once

namespace engine::platform {

// Installs this platform's player storage, language and vibration motor (and,
// on the desktop, an APK's assets as the shipped data when SCREWPUZZLE_RESOURCES
// names an archive); the back-end linked in defines it. Call once at start-up,
// before anything reads the player's folder or the data.
void UsePlatformServices();

}  // namespace engine::platform
