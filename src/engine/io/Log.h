#pragma once
#include <functional>
#include <vector>
#include <string>
#include <string_view>

namespace engine {

// Plain diagnostic lines: standard error, optionally a file, and any number of
// sinks (tests capture lines through a sink). A line is either ordinary or a
// warning (something failed or was refused); the text is the same either way,
// but standard error can be limited to warnings while the file keeps all.
class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    static void Write(std::string_view line);
    static void Warn(std::string_view line);
    static void SetStderr(bool enabled);
    static void SetStderrWarningsOnly(bool warningsOnly);
    static void SetFile(const std::string& path);  // empty closes the file
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line written while it lives; handy in tests and scripted play.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    std::vector<std::string> TakeLines();
    bool Contains(std::string_view text) const;

private:
    int sinkId;
    std::vector<std::string> lines;
};

}  // namespace engine
