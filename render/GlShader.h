#pragma once
// Compiling and linking GLSL ES 3.00 programs (the same text serves GLES 3 and WebGL2).

#include <string>

namespace hayride::render {

// Links a program from vertex and fragment source; 0 with the compiler's log in error on failure.
unsigned CompileProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace hayride::render
