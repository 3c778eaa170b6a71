/*
 * Sends each line in turn to stderr, an optional file and the registered sinks, all held in one
 * process-wide state. Write and Warn differ only in the warning flag, which matters to stderr
 * alone: the file and the sinks get both kinds.
 */
#include "engine/io/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

namespace engine {
namespace {
struct LogState {
    bool toStderr = true;
    bool stderrWarningsOnly = false;
    std::unique_ptr<std::ofstream> file;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
};
LogState& State() {
    static LogState state;
    return state;
}
void WriteLine(std::string_view line, bool warning) {
    auto& s = State();
    if (s.toStderr && (warning || !s.stderrWarningsOnly)) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        *s.file << line << '\n';
        // Flushed line by line so that the file is current even if the process ends abruptly.
        s.file->flush();
    }
    if (!s.sinks.empty()) {
        std::string text(line);
        // Copy so that a sink may remove itself while being called.
        auto sinks = s.sinks;
        // A sink removed during this loop by another one still gets the current line.
        for (auto& [id, sink] : sinks) sink(text);
    }
}

}  // namespace

void Log::Write(std::string_view line) { WriteLine(line, false); }
void Log::Warn(std::string_view line) { WriteLine(line, true); }

void Log::SetStderr(bool enabled) { State().toStderr = enabled; }
void Log::SetStderrWarningsOnly(bool warningsOnly) { State().stderrWarningsOnly = warningsOnly; }

// An empty path just closes the current file; otherwise lines are appended to what the file holds.
void Log::SetFile(const std::string& path) {
    auto& s = State();
    s.file.reset();
    if (!path.empty()) s.file = std::make_unique<std::ofstream>(path, std::ios::app);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

// The sink keeps this object's address, so the destructor must remove it.
LogCapture::LogCapture() : sinkId(Log::AddSink([this](const std::string& l) { lines.push_back(l); })) {}
LogCapture::~LogCapture() { Log::RemoveSink(sinkId); }

// Leaves the capture empty, so the next call returns only later lines.
std::vector<std::string> LogCapture::TakeLines() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    for (auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
