#pragma once
// What went wrong in reading or writing a stream, and where. No exception leaves this library: the
// reader and the writer return the engine's result type (engine/core/Result.h), which holds either
// their product or an Error whose offset is the byte of the stream where the fault was found (the
// writer: 0).

#include "engine/core/Result.h"

namespace engine::nrbf {

using engine::Error;
using engine::Result;

}  // namespace engine::nrbf
