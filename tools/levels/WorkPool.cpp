/*
 * Spreads numbered tasks over forked child processes and gathers the text of each through a pipe.
 * The parent loops: it starts children while there is room, reads what they have written, then
 * reaps those that have exited. The map from process id to Worker holds the state of the running
 * ones. A child runs one task, writes its text and exits.
 */
#include "WorkPool.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <thread>

namespace levels {
namespace {

struct Worker {
    std::size_t task;
    int fd;
    std::string text;
};

// A bar redrawn in place on a terminal; in a log, a line every tenth of the work.
void Progress(const std::string& what, std::size_t done, std::size_t total, std::chrono::steady_clock::time_point start) {
    constexpr int kWidth = 40;
    static const bool terminal = isatty(STDERR_FILENO);
    const auto tenth = [&](std::size_t n) { return total ? n * 10 / total : 10; };
    // In a log, prints only when the number of finished tenths rises: of 25 tasks, 2 done gives 0
    // and 3 done gives 1, so the third prints a line.
    if (!terminal && done > 0 && tenth(done) == tenth(done - 1)) return;
    const int filled = total ? int(double(done) / double(total) * kWidth) : kWidth;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    std::cerr << (terminal ? "\r" : "") << what << " [" << std::string(std::size_t(filled), '#')
              << std::string(std::size_t(kWidth - filled), '.') << "] " << done << "/" << total << "  " << seconds / 60
              << "m" << seconds % 60 << "s " << (terminal ? "" : "\n") << std::flush;
}

void WriteAll(int fd, const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // A pipe may take only part of the text at once; an error leaves the rest unsent.
        const ssize_t n = write(fd, text.data() + at, text.size() - at);
        if (n <= 0) return;
        at += std::size_t(n);
    }
}
}  // namespace

int DefaultJobs() {
    // Never below 1: with no job allowed, RunInWorkers would start nothing and wait for ever. Text
    // that is not a number reads as 0 and so gives 1.
    if (const char* env = std::getenv("SCREWPUZZLE_JOBS")) return std::max(1, std::atoi(env));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

std::vector<std::string> RunInWorkers(std::size_t tasks, int jobs, const std::function<std::string(std::size_t)>& task,
                                      const std::string& what) {
    std::vector<std::string> results(tasks);
    std::map<pid_t, Worker> running;
    std::size_t next = 0, done = 0;
    const auto start = std::chrono::steady_clock::now();
    Progress(what, 0, tasks, start);
    while (done < tasks) {
        while (next < tasks && int(running.size()) < jobs) {
            int fds[2];
            if (pipe(fds) != 0) throw std::runtime_error("no pipe for a worker");
            // Text still in the buffer would be copied into the child and could be printed twice.
            std::cout.flush();
            const pid_t pid = fork();
            if (pid < 0) throw std::runtime_error("cannot start a worker");
            if (pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGTERM);  // an interrupted run leaves no workers behind
                close(fds[0]);
                std::string line;
                try {
                    line = task(next);
                } catch (const std::exception& e) {
                    std::cerr << "\n" << what << " task " << next << ": " << e.what() << "\n";
                }
                WriteAll(fds[1], line);
                _exit(0);
            }
            // Unless the parent drops its write end, the reads below would never see the end of
            // the pipe, and later children would inherit it.
            close(fds[1]);
            running[pid] = {next++, fds[0], {}};
        }
        // Drain every pipe so no worker blocks on a full one, then reap.
        std::vector<pollfd> polls;
        for (auto& [pid, w] : running) polls.push_back({w.fd, POLLIN, 0});
        poll(polls.data(), polls.size(), 200);
        for (auto it = running.begin(); it != running.end();) {
            Worker& w = it->second;
            char buffer[4096];
            ssize_t n;
            pollfd one{w.fd, POLLIN, 0};
            while (poll(&one, 1, 0) > 0 && (n = read(w.fd, buffer, sizeof buffer)) > 0) w.text.append(buffer, std::size_t(n));
            int status = 0;
            // More text may have arrived between the last read and the exit, so the pipe is read
            // to its end before it is closed.
            if (waitpid(it->first, &status, WNOHANG) == it->first) {
                while ((n = read(w.fd, buffer, sizeof buffer)) > 0) w.text.append(buffer, std::size_t(n));
                close(w.fd);
                // Stored by task number, so the results keep task order whatever order the workers
                // finish in.
                results[w.task] = w.text;
                it = running.erase(it);
                Progress(what, ++done, tasks, start);
            } else {
                ++it;
            }
        }
    }
    if (isatty(STDERR_FILENO)) std::cerr << "\n";
    return results;
}

}  // namespace levels
