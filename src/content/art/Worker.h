#pragma once
#include <future>

namespace content {

// How the art and sound libraries start work off the frame's thread. A browser
// build without threads does the work when its result is first asked for.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr std::launch kWorker = std::launch::deferred;
#else
inline constexpr std::launch kWorker = std::launch::async;
#endif

}  // namespace content
