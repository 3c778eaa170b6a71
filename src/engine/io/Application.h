#pragma once
#include <functional>
#include <string>

namespace engine {

// The app as a whole: asking it to end, and opening a web address in the system
// browser. The frame loop (a window, a scripted run) checks QuitRequested after
// every frame and ends the run. Headless runs have no browser: the address is kept
// (tests read it) and handed to a back-end when one is installed.
class Application {
public:
    // Thread-safe; the run ends after the current frame.
    static void Quit();
    static bool QuitRequested();
    static void OpenURL(const std::string& url);
    static const std::string& LastOpenedURL();
    static void SetOpenURLBackend(std::function<void(const std::string&)> open);
    static void ResetForTests();
};

}  // namespace engine
