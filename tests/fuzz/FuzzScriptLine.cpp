// Scripted-play lines, a few per input, on one running play scene. Commands
// that run long (waits beyond two seconds, settle, until) or write files
// (screenshot) are left out: their arguments are read by the same code.
#include <cstdlib>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "content/play/ScriptedPlay.h"

namespace {

bool Quick(const std::string& line) {
    std::istringstream in(line);
    std::string command, argument;
    in >> command >> argument;
    if (command == "settle" || command == "until" || command == "screenshot") return false;
    if (command == "wait" || command == "frames") return std::strtod(argument.c_str(), nullptr) <= 2;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const fuzz::ScratchFolder folder("script");
    static std::ostringstream out;
    static content::ScriptedPlayer player(
        content::PlayOptions{.session = {.level = 2, .seed = 1, .dataDir = folder.path.string()}}, out);
    std::istringstream lines{std::string(fuzz::Text(data, size))};
    std::string line;
    for (int n = 0; n < 8 && std::getline(lines, line); ++n) {
        if (!Quick(line)) continue;
        try {
            player.Execute(line);
        } catch (const content::ScriptError&) {
        } catch (const content::PlayError&) {
        }
    }
    out.str({});
    return 0;
}
