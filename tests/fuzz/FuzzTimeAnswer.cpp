// The time service's answer body.
#include "FuzzSupport.h"
#include "state/TimeRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const game::TimeAnswer answer = game::ParseTimeAnswer(fuzz::Text(data, size));
    // A usable answer is an instant the day and week logic can take.
    if (answer.problem.empty() && (answer.epochMs < 0 || answer.epochMs > 253402300799999)) __builtin_trap();
    return 0;
}
