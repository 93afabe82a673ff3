// libFuzzer target of the touch-script reader: the input is the script. Besides "no crash, no leak,
// no undefined behaviour": a script either parses, with times finite and not decreasing, or names the
// line at fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/common/TouchScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto script =
        hayride::sim::TouchScript::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!script) {
        if (error.rfind("line ", 0) != 0) __builtin_trap();
        return 0;
    }
    double last = 0;
    for (const hayride::sim::ScriptCommand& c : script->commands) {
        if (!std::isfinite(c.time) || c.time < last || !std::isfinite(c.x) || !std::isfinite(c.y))
            __builtin_trap();
        last = c.time;
    }
    return 0;
}
