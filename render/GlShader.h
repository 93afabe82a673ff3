#pragma once
// Compiling and linking GLSL ES 3.00 programs (the same text serves GLES 3 and WebGL2).

#include <string>
#include <vector>

namespace hayride::render {

// Programs built together. Add compiles and links at once without asking how it went: a status
// query waits for the compiler (in a browser, for the GPU process), so asked shader by shader it
// makes each build wait for the one before. Ready says, without waiting, whether the driver has
// finished them all where it compiles in parallel (KHR_parallel_shader_compile), and true elsewhere;
// Finish asks each program's link status, then, only for one that failed, its shaders' logs.
class ProgramBatch {
public:
    ProgramBatch() = default;
    ~ProgramBatch();  // deletes the programs Finish did not hand on
    ProgramBatch(const ProgramBatch&) = delete;
    ProgramBatch& operator=(const ProgramBatch&) = delete;

    void Add(const std::string& vertexSource, const std::string& fragmentSource);
    size_t size() const { return programs_.size(); }
    bool Ready() const;
    // The programs in the order added, each handed to the caller; false with the first failure's log
    // in error (and none handed on).
    bool Finish(std::vector<unsigned>& programs, std::string& error);

private:
    struct Program {
        unsigned id = 0, vertex = 0, fragment = 0;
    };
    void Delete(Program& p);
    std::vector<Program> programs_;
    int parallel_ = -1;  // whether the driver compiles in parallel; -1 until asked
};

}  // namespace hayride::render
