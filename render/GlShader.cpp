/*
 * Builds GL programs in two phases, so that the driver can work on several at once. Add issues the
 * compile and link calls and queues the objects, Ready polls them, and Finish reads the results
 * and hands the program ids to the caller. The batch owns the GL objects until Finish succeeds;
 * after a failure they stay queued for the destructor to delete, so the context must still be
 * current then.
 */
#include "render/GlShader.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <vector>

namespace hayride::render {
namespace {

// The info log of a shader or a program, read through the matching pair of GL getters.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog) {
    // The length GL reports includes the closing zero. The buffer has at least one byte and starts
    // zeroed, so an empty log reads as an empty string.
    GLint len = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
    getLog(object, len, nullptr, log.data());
    return log.data();
}

// KHR_parallel_shader_compile's query: whether the driver has finished a shader or program.
constexpr GLenum kCompletionStatus = 0x91B1;

bool DriverCompilesInParallel() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, "GL_KHR_parallel_shader_compile") == 0) return true;
    }
    return false;
}

}  // namespace

ProgramBatch::~ProgramBatch() {
    for (Program& p : programs_) Delete(p);
}

// A shader still attached is only flagged by glDeleteShader and goes once its program is deleted.
// Zeroing p makes a second call harmless.
void ProgramBatch::Delete(Program& p) {
    if (p.vertex) glDeleteShader(p.vertex);
    if (p.fragment) glDeleteShader(p.fragment);
    if (p.id) glDeleteProgram(p.id);
    p = {};
}

void ProgramBatch::Add(const std::string& vertexSource, const std::string& fragmentSource) {
    // The first Add asks, so a batch can be constructed before a context is current.
    if (parallel_ < 0) parallel_ = DriverCompilesInParallel() ? 1 : 0;
    Program p;
    p.vertex = glCreateShader(GL_VERTEX_SHADER);
    p.fragment = glCreateShader(GL_FRAGMENT_SHADER);
    const char* vertex = vertexSource.c_str();
    const char* fragment = fragmentSource.c_str();
    glShaderSource(p.vertex, 1, &vertex, nullptr);
    glShaderSource(p.fragment, 1, &fragment, nullptr);
    glCompileShader(p.vertex);
    glCompileShader(p.fragment);
    p.id = glCreateProgram();
    glAttachShader(p.id, p.vertex);
    glAttachShader(p.id, p.fragment);
    glLinkProgram(p.id);  // a shader that failed to compile fails the link, which Finish asks
    programs_.push_back(p);
}

// True without parallel compiling means only that there is nothing to poll: Finish may still wait.
// An empty batch is ready too.
bool ProgramBatch::Ready() const {
    if (parallel_ != 1) return true;
    for (const Program& p : programs_) {
        GLint done = GL_FALSE;
        glGetProgramiv(p.id, kCompletionStatus, &done);
        if (!done) return false;
    }
    return true;
}

// Every link is checked before any program is handed on, so a failure leaves the caller's list
// untouched and the batch still owning everything.
bool ProgramBatch::Finish(std::vector<unsigned>& programs, std::string& error) {
    for (Program& p : programs_) {
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (ok) continue;
        // A shader's own log comes before the link's, which is reported only when both shaders
        // compiled.
        for (GLuint s : {p.vertex, p.fragment}) {
            glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
            if (!ok) {
                error = std::string(s == p.vertex ? "vertex" : "fragment") +
                        " shader: " + InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
                return false;
            }
        }
        error = "link: " + InfoLog(p.id, glGetProgramiv, glGetProgramInfoLog);
        return false;
    }
    programs.clear();
    for (Program& p : programs_) {
        // A linked program keeps working without its shaders.
        glDetachShader(p.id, p.vertex);
        glDetachShader(p.id, p.fragment);
        glDeleteShader(p.vertex);
        glDeleteShader(p.fragment);
        programs.push_back(p.id);
    }
    // Emptied so that the destructor does not delete programs the caller now owns; the batch can
    // then be filled again.
    programs_.clear();
    return true;
}

}  // namespace hayride::render
