#pragma once
#include <functional>

namespace engine {

// One medium-impact vibration pulse. Desktop has no motor: the pulses are counted
// (tests read the count) and handed to a back-end if one is installed.
class Haptics {
public:
    static void Pulse() {
        ++State().count;
        if (State().backend) State().backend();
    }
    static int Count() { return State().count; }
    static void SetBackend(std::function<void()> f) { State().backend = std::move(f); }

private:
    struct Data {
        int count = 0;
        std::function<void()> backend;
    };
    static Data& State() {
        static Data data;
        return data;
    }
};

}  // namespace engine
