#pragma once
// Object names kept once each: the objects of a scene share few names (a field's crops share one), so
// an object holds a reference to its name here rather than a string of its own. Names are kept for the
// process's life, shared by every world (a name is a value: sharing one tells a world nothing of
// another); safe from several threads.

#include <string>
#include <string_view>

namespace engine {

// The kept copy of name: the same reference for equal names, valid for the process's life.
const std::string& InternName(std::string_view name);

}  // namespace engine
