// What the plug-ins send back: the error codes in their failure messages.
#include <string>

#include "FuzzSupport.h"
#include "startup/ErrorCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    // A code read back must be the number the text spells.
    if (const auto code = startup::ParseErrorCode(text)) {
        const auto again = startup::ParseErrorCode(std::to_string(*code));
        if (!again || *again != *code) __builtin_trap();
    }
    return 0;
}
