#pragma once
#include <memory>

namespace engine {

// The platform's vibration motor (the page's vibration in a browser, the phone's
// vibrator); the desktop has none.
class HapticMotor {
public:
    virtual ~HapticMotor() = default;
    // One medium-impact pulse.
    virtual void Pulse() = 0;
};

// One medium-impact vibration pulse. Every pulse is counted (tests read the
// count) and handed to the motor the platform installed, if any.
class Haptics {
public:
    static void Pulse() {
        ++State().count;
        if (State().motor) State().motor->Pulse();
    }
    static int Count() { return State().count; }
    // None removes the motor.
    static void Install(std::shared_ptr<HapticMotor> motor) { State().motor = std::move(motor); }

private:
    struct Data {
        int count = 0;
        std::shared_ptr<HapticMotor> motor;
    };
    static Data& State() {
        static Data data;
        return data;
    }
};

}  // namespace engine
