// Tests that talk HTTPS to the bundled time service use the desktop's transport,
// installed as the program's main() does.
#include "engine/net/PlatformWebRequests.h"

namespace {
const bool kInstalled = [] {
    engine::net::UsePlatformWebRequests();
    return true;
}();
}  // namespace
