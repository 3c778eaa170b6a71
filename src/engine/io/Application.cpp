#include "engine/io/Application.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<bool>& QuitFlag() {
    static std::atomic<bool> flag{false};
    return flag;
}
}  // namespace

void Application::Quit() { QuitFlag() = true; }
bool Application::QuitRequested() { return QuitFlag(); }
void Application::ResetForTests() { QuitFlag() = false; }

}  // namespace engine
