#include "render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "render/CropLooks.h"
#include "render/FieldSurfaces.h"
#include "render/GlShader.h"
#include "render/MeshTextures.h"
#include "render/PrimitiveMeshes.h"
#include "render/SceneGather.h"
#include "render/Shaders.h"
#include "render/UiBatch.h"

namespace hayride::render {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Meshes wider than this (bounds' radius, metres) are the ground and what lies on it at that scale.
constexpr float kWideRadius = 2 * kChunkSize;

// With a buffer bound, GL reads the pointer argument of glVertexAttribPointer as a byte offset
// into it.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Plain GL names without ownership: Renderer's destructor deletes them.
struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
};

// Whether the instance at m (kInstanceFloats: its world matrix first, column-major) of mesh, which
// fits the unit cube (the plane and the quad flat in their y and z), lies wholly below height.
bool InstanceBelow(const float* m, engine::PrimitiveMesh mesh, float height) {
    const float y = mesh == engine::PrimitiveMesh::Plane ? 0.0f : std::abs(m[5]);
    const float z = mesh == engine::PrimitiveMesh::Quad ? 0.0f : std::abs(m[9]);
    return m[13] + 0.5f * (std::abs(m[1]) + y + z) < height;
}

// A level plane that fills the whole view from above (the ground): everything below it is hidden, and
// no pixel of the frame lies farther along the view than its farthest corner of the view.
struct Cover {
    bool found = false;
    float height = 0;
    float farthest = 0;  // view depth
};

// Whether the plane instance m (the unit plane, y up) is level, faces up and holds the four rays
// through the view's corners (from the near to the far clip, corners[k] to corners[k + 4]) where they
// cross it; if so, and it is higher than cover's, it becomes cover.
void TryCover(const float* m, const CameraView& cam, const engine::Vector3 (&corners)[8], Cover& cover) {
    const engine::Vector3 a{m[0], m[1], m[2]}, b{m[8], m[9], m[10]}, t{m[12], m[13], m[14]};
    const float h = t.y;
    if (cover.found && h <= cover.height) return;
    if (m[5] <= 0 || std::abs(a.y) > 1e-5f * a.magnitude() || std::abs(b.y) > 1e-5f * b.magnitude()) return;
    const float det = a.x * b.z - b.x * a.z;
    if (std::abs(det) < 1e-12f) return;
    float farthest = 0;
    for (int k = 0; k < 4; ++k) {
        const engine::Vector3 p0 = corners[k], p1 = corners[k + 4];
        if (p0.y <= h || p1.y >= h) return;  // the corner's ray starts below the plane or never reaches it
        const engine::Vector3 q = p0 + (p1 - p0) * ((p0.y - h) / (p0.y - p1.y));
        const float dx = q.x - t.x, dz = q.z - t.z;
        const float u = (dx * b.z - b.x * dz) / det, v = (a.x * dz - dx * a.z) / det;
        constexpr float kInside = 0.5f - 1e-3f;
        if (std::abs(u) > kInside || std::abs(v) > kInside) return;
        farthest = std::max(farthest, engine::Vector3::Dot(q - cam.position, cam.forward));
    }
    cover = {true, h, farthest};
}

// A quad of corners (-1..1 or -0.5..0.5) with one instance buffer, for shadows and particles.
struct GpuSprites {
    GLuint vao = 0, corners = 0, instances = 0;
};

}  // namespace

struct Renderer::Impl {
    // The mesh shader without and with a texture (most meshes have none, and a software rasteriser pays
    // for the texture coordinates of every triangle), the distant crops' cards and the far tiles'
    // surfaces; each with fog and without (for a frame that lies wholly nearer than the fog's start).
    struct MeshProgram {
        GLuint id = 0;
        GLint viewProjection = -1, texture = -1, layer = -1, unlit = -1, light = -1, fogColor = -1,
              fogRange = -1, cardRight = -1, cameraPosition = -1, alphaCut = -1, sunColor = -1,
              skyAmbient = -1, groundAmbient = -1, cardEar = -1, cardStalk = -1, cardFlat = -1,
              surfaceNormal = -1;
    };
    struct Programs {
        MeshProgram plain, textured, card, surface;
    };
    Programs fogged, clear;
    const Programs* programs = &fogged;  // this frame's
    // The programs being built (Begin to Finish), in the order Begin adds them.
    ProgramBatch building;
    RendererOptions options;
    const MeshProgram* current = nullptr;
    // The frame's cover (see Cover) and the instances of a wide batch left once those below it are
    // dropped.
    Cover cover;
    std::vector<float> shown;
    GLuint shadowProgram = 0, particleProgram = 0, uiProgram = 0;
    GpuMesh meshes[kPrimitiveMeshCount];
    GpuSprites shadows, particles;
    GLuint uiVao = 0, uiVertices = 0, uiIndices = 0;
    GLuint atlasTexture = 0;
    MeshTextures textures;
    FieldSurfaces surfaces;
    InstanceBatch surfaceBatch{engine::PrimitiveMesh::Plane, {}, false, false, {}, 0, 0, 0};
    // One draw of the 3D pass: a whole chunk (kind 0), a batch (1) or the far surfaces (2), and what
    // orders it.
    struct Draw {
        bool wide;
        float nearest, extent;
        int kind;
        size_t index;
        bool transparent;
    };
    std::vector<Draw> order;
    // The target's samples, asked again only when the frame's size changes: the query waits for the
    // GPU where the GL runs in another process (a browser's).
    int samples = 0, samplesWidth = -1, samplesHeight = -1;
    FontAtlas font;
    SceneFrame frame;
    // GatherScene receives both lists. The chunk buffers in kept stay alive from frame to frame;
    // those in dropped are deleted right after gathering.
    std::vector<SceneInstances> kept, dropped;
    UiBatch ui;

    // Initialize fills this struct and the two below by position, so the order of the fields must
    // match its brace lists.
    struct {
        GLint viewProjection, groundY;
    } shadow{};
    struct {
        GLint viewProjection, right, up;
    } particle{};
    struct {
        GLint screen, atlas;
    } uiu{};

    // Gives each shape its own vertex array with static vertices and indices. The per-instance
    // attributes are left out here, because PointInstances sets them for each draw.
    void BuildMeshes() {
        for (int i = 0; i < kPrimitiveMeshCount; ++i) {
            MeshData data = BuildPrimitiveMesh(static_cast<engine::PrimitiveMesh>(i));
            GpuMesh& m = meshes[i];
            glGenVertexArrays(1, &m.vao);
            glBindVertexArray(m.vao);
            glGenBuffers(1, &m.vertices);
            glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                         data.vertices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  Offset(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  Offset(offsetof(MeshVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  Offset(offsetof(MeshVertex, uv)));
            // Locations 3 to 9 belong to the seven per-instance vectors, so the accent flag comes
            // after them at 10.
            glEnableVertexAttribArray(10);
            glVertexAttribPointer(10, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  Offset(offsetof(MeshVertex, accent)));
            glGenBuffers(1, &m.indices);
            // The index buffer binding is stored in the vertex array, so this must happen while
            // m.vao is bound; drawing then needs only the vertex array.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)), data.indices.data(),
                         GL_STATIC_DRAW);
            m.indexCount = static_cast<GLsizei>(data.indices.size());
        }
        // Unbinding keeps a later index buffer binding from replacing the one of the last mesh.
        glBindVertexArray(0);
    }

    // Points the bound mesh's per-instance attributes at buffer (a frame's stream or a kept chunk).
    static void PointInstances(GLuint buffer) {
        // glVertexAttribPointer records whichever buffer is bound here at the time of the call, so
        // this comes first. It also stays bound on return, and DrawBatch uploads through it.
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // Seven vectors of four floats take locations 3 to 9. The last, k = 6, is at location 9,
        // 96 bytes into an instance.
        for (int k = 0; k < 7; ++k) {
            auto loc = static_cast<GLuint>(3 + k);
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                                  Offset(static_cast<size_t>(k) * 4 * sizeof(float)));
            // A divisor of 1 advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(loc, 1);
        }
    }

    // Sends a kept chunk's rewritten instances to its buffer: the rewritten range when it fits, the
    // whole chunk (with room to grow) when it has outgrown the buffer.
    static void Upload(InstanceChunk& c) {
        if (!c.buffer) glGenBuffers(1, &c.buffer);
        glBindBuffer(GL_ARRAY_BUFFER, c.buffer);
        constexpr size_t kBytes = kInstanceFloats * sizeof(float);
        if (c.count() > c.capacity) {
            // Sized by the vector's reserved room, not its present count, so the chunk can grow
            // within it without a new allocation here.
            c.capacity = c.data.capacity() / kInstanceFloats;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.capacity * kBytes), nullptr,
                         GL_DYNAMIC_DRAW);
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(c.count() * kBytes), c.data.data());
        } else if (c.dirtyBegin < c.dirtyEnd && c.dirtyBegin < c.count()) {
            // The rewritten range may reach past the end of a chunk that has shrunk. With range 5
            // to 12 and 10 instances, 5 to 10 is sent. The test above already ensures that the
            // begin is below the count, so the subtraction cannot wrap.
            size_t end = std::min(c.dirtyEnd, c.count());
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(c.dirtyBegin * kBytes),
                            static_cast<GLsizeiptr>((end - c.dirtyBegin) * kBytes),
                            c.data.data() + c.dirtyBegin * kInstanceFloats);
        }
        // Marks the chunk as sent. Without this the same range would be uploaded again on the next
        // draw.
        c.dirtyBegin = c.dirtyEnd = 0;
    }

    const MeshProgram& ProgramFor(engine::PrimitiveMesh mesh, const std::string& texture) const {
        if (IsCropCard(mesh)) return programs->card;
        return texture.empty() ? programs->plain : programs->textured;
    }

    void DrawChunk(const ChunkDraw& d, RenderStats& stats) {
        InstanceChunk& c = *d.chunk;
        const GpuMesh& m = meshes[static_cast<int>(d.mesh)];
        glBindVertexArray(m.vao);
        Upload(c);
        PointInstances(c.buffer);
        DrawInstances(m, ProgramFor(d.mesh, c.texture), c.texture, c.unlit, c.count(), stats, d.mesh);
    }

    // Draws count instances of m with program p from the instance buffer bound to m's vertex array.
    // mesh: the shape drawn, whose outline a card takes.
    void DrawInstances(const GpuMesh& m, const MeshProgram& p, const std::string& texture, bool unlit,
                       size_t count, RenderStats& stats, engine::PrimitiveMesh mesh) {
        if (current != &p) {
            glUseProgram(p.id);
            current = &p;
        }
        if (&p == &programs->textured) glUniform1f(p.layer, textures.Layer(texture));
        if (&p == &programs->card)
            if (const CropLook* look = FindCropLook(mesh)) {
                const CropOutline& o = look->outline;
                glUniform4f(p.cardEar, o.earCentre, o.earHalfHeight, o.earHalfWidth, o.lift);
                glUniform4f(p.cardStalk, o.stalkHalfWidth, o.stalkBottom, o.stalkTop, o.core);
                glUniform1f(p.cardFlat, o.flat);
            }
        glUniform1i(p.unlit, unlit ? 1 : 0);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(count));
        ++stats.drawCalls;
        stats.instances += count;
    }

    void Release(std::vector<SceneInstances>& list) {
        for (SceneInstances& k : list)
            for (auto& c : k.chunks->chunks()) {
                if (c->buffer) glDeleteBuffers(1, &c->buffer);
                surfaces.Release(*c);
            }
        list.clear();
    }

    // Builds two triangles reaching half to each side of the centre, plus an empty instance buffer
    // that DrawSprites refills.
    void BuildSprites(GpuSprites& s, float half, int instanceFloats) {
        const float corners[] = {-half, -half, -half, half, half, half,
                                 -half, -half, half,  half, half, -half};
        glGenVertexArrays(1, &s.vao);
        glBindVertexArray(s.vao);
        glGenBuffers(1, &s.corners);
        glBindBuffer(GL_ARRAY_BUFFER, s.corners);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glGenBuffers(1, &s.instances);
        glBindBuffer(GL_ARRAY_BUFFER, s.instances);
        // The instance layout is cut into vectors of four from location 1 on, so instanceFloats
        // must be a multiple of 4 or the remainder would reach no attribute. Eight floats, for
        // example, would fill locations 1 and 2 with a stride of 32 bytes.
        for (int k = 0; k < instanceFloats / 4; ++k) {
            auto loc = static_cast<GLuint>(1 + k);
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE,
                                  instanceFloats * static_cast<GLsizei>(sizeof(float)),
                                  Offset(static_cast<size_t>(k) * 4 * sizeof(float)));
            glVertexAttribDivisor(loc, 1);
        }
        glBindVertexArray(0);
    }

    void BuildUi() {
        glGenVertexArrays(1, &uiVao);
        glBindVertexArray(uiVao);
        glGenBuffers(1, &uiVertices);
        glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
        // The float counts of attributes 0 to 8, in the order they lie in a vertex. They add up to
        // 28, which must agree with kUiVertexFloats and with the UI's vertex shader.
        const int sizes[] = {2, 2, 2, 2, 4, 4, 4, 4, 4};
        size_t offset = 0;
        for (GLuint k = 0; k < 9; ++k) {
            glEnableVertexAttribArray(k);
            glVertexAttribPointer(k, sizes[k], GL_FLOAT, GL_FALSE, kUiVertexFloats * sizeof(float),
                                  Offset(offset * sizeof(float)));
            offset += static_cast<size_t>(sizes[k]);
        }
        glGenBuffers(1, &uiIndices);
        // Stays attached to uiVao, so Render can fill it by binding only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices);
        glBindVertexArray(0);
    }

    void UploadAtlas() {
        glGenTextures(1, &atlasTexture);
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        // The atlas has one byte per pixel and tightly packed rows. The default alignment of 4
        // would misread rows whose width is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (font.loaded())
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                         font.pixels().data());
        else {
            // Without a font, a single zero texel still gives the UI shader a complete texture to
            // sample.
            const uint8_t zero = 0;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &zero);
        }
        // Back to GL's default, which other uploads may count on.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Only level 0 exists. The default minifying filter expects mipmaps, and without them the
        // texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    // below: drop the instances that lie below the frame's cover (hidden under it).
    void DrawBatch(InstanceBatch& b, const MeshProgram& p, RenderStats& stats, bool below = false) {
        const std::vector<float>* data = &b.data;
        if (below) {
            shown.clear();
            for (size_t i = 0; i < b.data.size(); i += kInstanceFloats)
                if (!InstanceBelow(&b.data[i], b.mesh, cover.height))
                    shown.insert(shown.end(), b.data.begin() + static_cast<std::ptrdiff_t>(i),
                                 b.data.begin() + static_cast<std::ptrdiff_t>(i + kInstanceFloats));
            if (shown.empty()) return;
            data = &shown;
        }
        const GpuMesh& m = meshes[static_cast<int>(b.mesh)];
        glBindVertexArray(m.vao);
        if (!b.buffer) glGenBuffers(1, &b.buffer);
        PointInstances(b.buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->size() * sizeof(float)), data->data(),
                     GL_STREAM_DRAW);
        DrawInstances(m, p, b.texture, b.unlit, data->size() / kInstanceFloats, stats, b.mesh);
    }

    // The caller must have set the program, its uniforms and the blending and culling state.
    // floatsPer has to equal the instanceFloats given to BuildSprites, as it turns the length of
    // data into the instance count.
    void DrawSprites(const GpuSprites& s, const std::vector<float>& data, int floatsPer, RenderStats& stats) {
        glBindVertexArray(s.vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6,
                              static_cast<GLsizei>(data.size() / static_cast<size_t>(floatsPer)));
        ++stats.drawCalls;
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
    Impl& r = *impl_;
    if (!r.uiProgram) return;
    r.Release(r.kept);
    r.Release(r.dropped);
    for (InstanceBatch& b : r.frame.batches)
        if (b.buffer) glDeleteBuffers(1, &b.buffer);
    if (r.surfaceBatch.buffer) glDeleteBuffers(1, &r.surfaceBatch.buffer);
    for (auto& m : r.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        GLuint b[] = {m.vertices, m.indices};
        glDeleteBuffers(2, b);
    }
    for (GpuSprites* s : {&r.shadows, &r.particles}) {
        glDeleteVertexArrays(1, &s->vao);
        GLuint b[] = {s->corners, s->instances};
        glDeleteBuffers(2, b);
    }
    glDeleteVertexArrays(1, &r.uiVao);
    GLuint ub[] = {r.uiVertices, r.uiIndices};
    glDeleteBuffers(2, ub);
    glDeleteTextures(1, &r.atlasTexture);
    for (const Impl::Programs* set : {&r.fogged, &r.clear})
        for (GLuint p : {set->plain.id, set->textured.id, set->card.id, set->surface.id}) glDeleteProgram(p);
    for (GLuint p : {r.shadowProgram, r.particleProgram, r.uiProgram}) glDeleteProgram(p);
}

const FontAtlas& Renderer::font() const {
    return impl_->font;
}

bool Renderer::Initialize(std::string& error, const RendererOptions& options) {
    Begin(options);
    return Finish(error);
}

void Renderer::Begin(const RendererOptions& options) {
    Impl& r = *impl_;
    r.options = options;
    // Each mesh program twice: with fog, and without for frames whose ground ends nearer than the
    // fog starts. Built in this order (ids in Finish): fogged then clear, plain, textured, card,
    // surface; then shadow, particle, UI.
    for (Impl::Programs* set : {&r.fogged, &r.clear})
        for (Impl::MeshProgram* p : {&set->plain, &set->textured, &set->card, &set->surface}) {
            std::string head = "#version 300 es\n";
            if (p == &set->textured) head += "#define TEXTURED\n";
            if (set == &r.fogged) head += "#define FOG\n";
            std::string fragmentHead = head + "precision highp float;\n";
            std::string vertex = head + shaders::kInstance;
            std::string fragment = fragmentHead;
            if (p == &set->card) {
                vertex += shaders::kCropCardVertex;
                fragment += std::string(shaders::kLight) + shaders::kFog + shaders::kCropCardFragment;
            } else if (p == &set->surface) {
                vertex += std::string(shaders::kLight) + shaders::kFieldSurfaceVertex;
                fragment += std::string(shaders::kFog) + shaders::kFieldSurfaceFragment;
            } else {
                vertex += std::string(shaders::kLight) + shaders::kMeshVertex;
                fragment += std::string(shaders::kFog) + shaders::kMeshFragment;
            }
            r.building.Add(vertex, fragment);
        }
    r.building.Add(shaders::kShadowVertex, shaders::kShadowFragment);
    r.building.Add(shaders::kParticleVertex, shaders::kParticleFragment);
    r.building.Add(shaders::kUiVertex, shaders::kUiFragment);
}

bool Renderer::ShadersReady() const {
    return impl_->building.Ready();
}

bool Renderer::Finish(std::string& error) {
    Impl& r = *impl_;
    const RendererOptions& options = r.options;
    std::vector<unsigned> programs;
    if (!r.building.Finish(programs, error)) return false;
    size_t next = 0;
    for (Impl::Programs* set : {&r.fogged, &r.clear})
        for (Impl::MeshProgram* p : {&set->plain, &set->textured, &set->card, &set->surface}) {
            p->id = programs[next++];
            auto u = [&](const char* name) { return glGetUniformLocation(p->id, name); };
            *p = {p->id,
                  u("uViewProjection"),
                  u("uTexture"),
                  u("uLayer"),
                  u("uUnlit"),
                  u("uLightDirection"),
                  u("uFogColor"),
                  u("uFogRange"),
                  u("uCardRight"),
                  u("uCameraPosition"),
                  u("uAlphaCut"),
                  u("uSunColor"),
                  u("uSkyAmbient"),
                  u("uGroundAmbient"),
                  u("uCardEar"),
                  u("uCardStalk"),
                  u("uCardFlat"),
                  u("uSurfaceNormal")};
        }
    r.shadowProgram = programs[next++];
    r.particleProgram = programs[next++];
    r.uiProgram = programs[next++];

    auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    r.shadow = {u(r.shadowProgram, "uViewProjection"), u(r.shadowProgram, "uGroundY")};
    r.particle = {u(r.particleProgram, "uViewProjection"), u(r.particleProgram, "uRight"),
                  u(r.particleProgram, "uUp")};
    r.uiu = {u(r.uiProgram, "uScreen"), u(r.uiProgram, "uAtlas")};

    r.BuildMeshes();
    r.BuildSprites(r.shadows, 1.0f, kShadowFloats);
    r.BuildSprites(r.particles, 0.5f, kParticleFloats);
    r.BuildUi();

    r.textures.Create();
    r.surfaces.Create();

    std::string fontError;
    if (options.bakedFont)
        r.font = std::move(*options.bakedFont);
    else if (!r.font.Load(options.font, options.boldFont, fontError))
        engine::Log::Warning("renderer: " + fontError + "; text is not drawn");
    r.UploadAtlas();
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

void Renderer::Prepare(const engine::World& world) {
    Impl& r = *impl_;
    RefreshScenes(world, r.kept, r.dropped);
    r.Release(r.dropped);
    glActiveTexture(GL_TEXTURE1);  // the unit the surfaces' atlas is bound to, as in a frame
    for (SceneInstances& k : r.kept) r.surfaces.PaintAll(*k.chunks);
    glActiveTexture(GL_TEXTURE0);
    r.surfaces.TakePainted();  // not this frame's
}

RenderStats Renderer::Render(const engine::World& world, int width, int height) {
    Impl& r = *impl_;
    RenderStats stats;
    auto t0 = Clock::now();
    GatherScene(world, width, height, r.frame, r.kept, r.dropped);
    r.Release(r.dropped);
    // The far tiles' masks are brought up to date before anything is drawn (a texture changed under
    // queued drawing would make a software rasteriser finish it first); a tile the atlas has no room
    // for is drawn as cards.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, r.surfaces.texture());
    r.surfaceBatch.data.clear();
    for (InstanceChunk* c : r.frame.surfaces)
        if (!r.surfaces.Add(*c, r.surfaceBatch.data))
            r.frame.chunks.push_back({c, FindCropLook(c->mesh)->farForm});
    glActiveTexture(GL_TEXTURE0);
    stats.rendererReads = r.frame.rewritten;
    stats.masksPainted = r.surfaces.TakePainted();
    r.ui.Clear();
    AppendWorldText(r.frame.labels, r.frame.camera, {static_cast<float>(width), static_cast<float>(height)},
                    r.font, r.ui);
    AppendUi(r.frame.canvases, r.font, r.ui);
    auto t1 = Clock::now();

    const CameraView& cam = r.frame.camera;
    glViewport(0, 0, width, height);
    glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Opaque meshes.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, r.textures.texture());
    const SceneLight& lit = r.frame.light;
    const engine::Vector3 light = lit.sunDirection;
    // Cards stand across the camera's level right, facing it: their light is the light along the card's
    // right, up and toward the camera.
    const engine::Vector3 cardRight = cam.LevelRight();
    const engine::Vector3 cardLight{engine::Vector3::Dot(light, cardRight), light.y,
                                    engine::Vector3::Dot(light, cam.LevelBack())};
    if (r.options.targetSamples > 0) {
        r.samples = r.options.targetSamples;
    } else if (width != r.samplesWidth || height != r.samplesHeight) {
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES, &samples);
        r.samples = samples;
        r.samplesWidth = width;
        r.samplesHeight = height;
    }
    const bool multisampled = r.samples > 1;
    const engine::Vector3 surfaceNormal = (engine::Vector3::up() + cam.LevelBack() * 0.5f).normalized();
    // The ground seen from above hides what lies beneath it (the shore's box, the sea), which would
    // cost its pixels' depth tests for nothing; and when even its farthest corner of the view is nearer
    // than the fog's start, the frame is drawn without fog, which would change no pixel.
    r.cover = {};
    {
        const engine::Matrix4x4 unproject = cam.viewProjection.inverse();
        engine::Vector3 corners[8];
        for (int k = 0; k < 8; ++k)
            corners[k] = unproject.MultiplyPoint(
                {(k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, k < 4 ? -1.0f : 1.0f});
        auto consider = [&](engine::PrimitiveMesh mesh, bool transparent, const std::vector<float>& data) {
            if (mesh != engine::PrimitiveMesh::Plane || transparent) return;
            for (size_t i = 0; i < data.size(); i += kInstanceFloats)
                TryCover(&data[i], cam, corners, r.cover);
        };
        for (const InstanceBatch& b : r.frame.batches)
            if (b.extent > kWideRadius) consider(b.mesh, b.transparent, b.data);
        for (const ChunkDraw& d : r.frame.chunks)
            if (d.chunk->radius > kWideRadius) consider(d.mesh, d.chunk->transparent > 0, d.chunk->data);
    }
    r.programs = r.cover.found && r.cover.farthest < cam.fogStart() ? &r.clear : &r.fogged;
    const Impl::Programs& set = *r.programs;
    for (const Impl::MeshProgram* p : {&set.plain, &set.textured, &set.card, &set.surface}) {
        engine::Vector3 l = p == &set.card ? cardLight : light;
        glUseProgram(p->id);
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, cam.viewProjection.data());
        glUniform1i(p->texture, p == &set.surface ? 1 : 0);
        glUniform3f(p->surfaceNormal, surfaceNormal.x, surfaceNormal.y, surfaceNormal.z);
        glUniform3f(p->light, l.x, l.y, l.z);
        glUniform3f(p->sunColor, lit.sun.r, lit.sun.g, lit.sun.b);
        glUniform3f(p->skyAmbient, lit.skyAmbient.r, lit.skyAmbient.g, lit.skyAmbient.b);
        glUniform3f(p->groundAmbient, lit.groundAmbient.r, lit.groundAmbient.g, lit.groundAmbient.b);
        glUniform3f(p->fogColor, cam.background.r, cam.background.g, cam.background.b);
        glUniform2f(p->fogRange, cam.fogStart(), cam.fogEnd());
        glUniform3f(p->cardRight, cardRight.x, cardRight.y, cardRight.z);
        glUniform3f(p->cameraPosition, cam.position.x, cam.position.y, cam.position.z);
        glUniform1f(p->alphaCut, multisampled ? 0.0f : 0.5f);
    }
    r.current = &set.surface;
    // The opaque meshes near to far, so that the depth test rejects what nearer things hide before it
    // is shaded; the far surfaces after them and the wide meshes (the ground) last, the smaller first:
    // the soil before the grass it lies on, the grass before what lies under it. See-through meshes
    // the other way round, far to near, as they blend. Cards turn their edge's coverage into samples
    // when opaque (alpha to coverage, the colour's alpha left as it is) and blend it when see-through;
    // they have no back.
    r.order.clear();
    auto place = [&](int kind, size_t index, engine::Vector3 centre, float radius, bool transparent) {
        const float nearest = std::max(0.0f, (centre - cam.position).magnitude() - radius);
        r.order.push_back({radius > kWideRadius, nearest, radius, kind, index, transparent});
    };
    for (size_t i = 0; i < r.frame.chunks.size(); ++i) {
        const InstanceChunk& c = *r.frame.chunks[i].chunk;
        place(0, i, c.centre, c.radius, c.transparent > 0);
    }
    for (size_t i = 0; i < r.frame.batches.size(); ++i)
        if (const InstanceBatch& b = r.frame.batches[i]; b.count())
            r.order.push_back({b.extent > kWideRadius, b.nearest, b.extent, 1, i, b.transparent});
    if (r.surfaceBatch.count()) r.order.push_back({false, std::numeric_limits<float>::max(), 0, 2, 0, false});
    std::sort(r.order.begin(), r.order.end(), [](const Impl::Draw& a, const Impl::Draw& b) {
        if (a.wide != b.wide) return b.wide;
        if (a.wide) return std::tie(a.extent, a.nearest) < std::tie(b.extent, b.nearest);
        return std::tie(a.nearest, a.extent) < std::tie(b.nearest, b.extent);
    });
    auto drawMeshes = [&](bool transparent) {
        bool cardState = false;
        auto cards = [&](bool on) {
            if (on == cardState) return;
            cardState = on;
            if (on) {
                glDisable(GL_CULL_FACE);
                if (!transparent && multisampled) glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
                if (!transparent) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
            } else {
                glEnable(GL_CULL_FACE);
                glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            }
        };
        const size_t n = r.order.size();
        for (size_t k = 0; k < n; ++k) {
            const Impl::Draw& item = r.order[transparent ? n - 1 - k : k];
            if (item.transparent != transparent) continue;
            // A wide opaque draw leaves out what lies under the cover.
            const bool underCover = item.wide && !transparent && r.cover.found;
            if (item.kind == 2) {
                cards(false);
                r.DrawBatch(r.surfaceBatch, set.surface, stats);
            } else if (item.kind == 0) {
                const ChunkDraw& d = r.frame.chunks[item.index];
                if (underCover && d.chunk->centre.y + d.chunk->radius < r.cover.height) continue;
                cards(IsCropCard(d.mesh));
                r.DrawChunk(d, stats);
            } else {
                InstanceBatch& b = r.frame.batches[item.index];
                cards(IsCropCard(b.mesh));
                r.DrawBatch(b, r.ProgramFor(b.mesh, b.texture), stats, underCover);
            }
        }
        cards(false);
    };
    drawMeshes(false);

    // Blob shadows and see-through meshes blend over the opaque scene without writing depth.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!r.frame.shadows.empty()) {
        glUseProgram(r.shadowProgram);
        glUniformMatrix4fv(r.shadow.viewProjection, 1, GL_FALSE, cam.viewProjection.data());
        glUniform1f(r.shadow.groundY, kShadowGroundY + 0.03f);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1, -4);
        r.DrawSprites(r.shadows, r.frame.shadows, kShadowFloats, stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
        stats.shadows = r.frame.shadows.size() / kShadowFloats;
    }
    r.current = nullptr;
    drawMeshes(true);

    if (!r.frame.particles.empty()) {
        glUseProgram(r.particleProgram);
        glUniformMatrix4fv(r.particle.viewProjection, 1, GL_FALSE, cam.viewProjection.data());
        glUniform3f(r.particle.right, cam.right.x, cam.right.y, cam.right.z);
        glUniform3f(r.particle.up, cam.up.x, cam.up.y, cam.up.z);
        glDisable(GL_CULL_FACE);
        r.DrawSprites(r.particles, r.frame.particles, kParticleFloats, stats);
        stats.particles = r.frame.particles.size() / kParticleFloats;
    }

    // The UI: one draw for every canvas.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (r.ui.quads) {
        glUseProgram(r.uiProgram);
        glUniform2f(r.uiu.screen, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(r.uiu.atlas, 0);
        glBindTexture(GL_TEXTURE_2D, r.atlasTexture);
        glBindVertexArray(r.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, r.uiVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.ui.vertices.size() * sizeof(float)),
                     r.ui.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.ui.indices.size() * sizeof(uint32_t)),
                     r.ui.indices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.ui.indices.size()), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.uiQuads = r.ui.quads;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    stats.meshRenderers = r.frame.meshRenderers;
    auto t2 = Clock::now();
    stats.gatherMs = Ms(t0, t1);
    stats.submitMs = Ms(t1, t2);
    return stats;
}

}  // namespace hayride::render
