#pragma once
#include <functional>
#include <string>
#include <vector>

namespace levels {

// Runs tasks in forked worker processes, `jobs` at a time, and collects the
// one line of text each task returns. A worker that dies yields an empty line.
// Every task runs in a fresh copy of the caller, so tasks share nothing.
std::vector<std::string> RunInWorkers(std::size_t tasks, int jobs, const std::function<std::string(std::size_t)>& task,
                                      const std::string& what);

// All cores unless SCREWPUZZLE_JOBS says otherwise.
int DefaultJobs();

}  // namespace levels
