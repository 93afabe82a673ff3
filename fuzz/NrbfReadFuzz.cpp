// libFuzzer target of the save-file reader. Besides "no crash, no leak, no undefined behaviour":
// whatever the reader accepts, the writer writes (unless shared references make it larger than a
// stream may be), and reading that gives the same graph.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Text.h"
#include "engine/nrbf/Writer.h"
#include "game/GameTypes.h"
#include "game/saving/SaveRecords.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hayride::RegisterAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::nrbf::Schema& schema = hayride::SaveSchema();
    auto read = engine::nrbf::Read(std::span<const std::uint8_t>(data, size), schema);
    if (!read.ok()) {
        if (read.error().offset > size || read.error().message.empty()) __builtin_trap();
        return 0;
    }
    (void)engine::nrbf::ToText(read.value());
    auto written = engine::nrbf::Write(read.value(), schema);
    if (!written.ok()) {
        if (written.error().message.rfind("the stream would take ", 0) == 0) return 0;
        __builtin_trap();
    }
    auto again = engine::nrbf::Read(written.value(), schema);
    if (!again.ok() || !(again.value() == read.value())) __builtin_trap();
    return 0;
}
