#pragma once

namespace engine::net {

// Installs this platform's web transport (libcurl on the desktop, the page's fetch
// in a browser); the back-end linked in defines it. Call once at start-up.
void UsePlatformWebRequests();

}  // namespace engine::net
