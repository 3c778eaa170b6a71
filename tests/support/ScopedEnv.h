/*
 * Overrides one environment variable for a scope: the constructor records the old value before
 * applying the new one, and the destructor applies that record, which clears the variable if it
 * was unset.
 */
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

// Sets (or with nothing, clears) an environment variable while it lives.
class ScopedEnv {
public:
    ScopedEnv(const char* variable, std::optional<std::string> value) : name(variable) {
        // Copied into a string, because a later setenv may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) previous = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(previous); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Only the pointer is kept, so the name must outlive this object, as a literal does.
    const char* name;
    std::optional<std::string> previous;
};

}  // namespace testsupport
