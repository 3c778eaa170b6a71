#pragma once

namespace engine {

// The app as a whole: asking it to end. The frame loop (a window, a scripted run)
// checks QuitRequested after every frame and ends the run.
class Application {
public:
    // Thread-safe; the run ends after the current frame.
    static void Quit();
    static bool QuitRequested();
    static void ResetForTests();
};

}  // namespace engine
