/*
 * Holds the quit request and the browser state in function-local statics, built on first use. The
 * quit flag is atomic, so any thread may set it.
 */
#include "engine/io/Application.h"

#include <atomic>
#include <utility>

namespace engine {
namespace {
std::atomic<bool>& QuitFlag() {
    static std::atomic<bool> flag{false};
    return flag;
}

struct Browser {
    std::string lastURL;
    std::function<void(const std::string&)> open;
};
Browser& TheBrowser() {
    static Browser browser;
    return browser;
}
}  // namespace

void Application::Quit() { QuitFlag() = true; }
bool Application::QuitRequested() { return QuitFlag(); }

void Application::OpenURL(const std::string& url) {
    // Recorded before the back-end runs, so LastOpenedURL is already current inside it.
    TheBrowser().lastURL = url;
    if (TheBrowser().open) TheBrowser().open(url);
}

const std::string& Application::LastOpenedURL() { return TheBrowser().lastURL; }

void Application::SetOpenURLBackend(std::function<void(const std::string&)> open) { TheBrowser().open = std::move(open); }

// An installed back-end stays in place.
void Application::ResetForTests() {
    QuitFlag() = false;
    TheBrowser().lastURL.clear();
}

}  // namespace engine
