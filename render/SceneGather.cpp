#include "render/SceneGather.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "engine/anim/Confetti.h"
#include "engine/anim/Environment.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WorldText.h"
#include "render/CropLooks.h"

namespace hayride::render {

void SceneFrame::Clear() {
    chunks.clear();
    for (auto& b : batches) {
        b.data.clear();
        b.transparent = false;
        b.nearest = std::numeric_limits<float>::infinity();
        b.extent = 0;
    }
    surfaces.clear();
    cropInstances = wholeDraws = 0;
    shadows.clear();
    particles.clear();
    canvases.clear();
    labels.clear();
    meshRenderers = culled = rewritten = 0;
}

namespace {

// How far blob shadows reach past their objects' bounds, metres.
constexpr float kShadowReach = 1.5f;

// Whether c draws in the 3D pass: active and enabled, and not inside a canvas (the UI pass's).
bool DrawsInWorld(const engine::Component& c) {
    if (!c.isActiveAndEnabled()) return false;
    for (const engine::Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& other : t->gameObject().components())
            if (const engine::Component& o = *other; o.enabled() && typeid(o) == typeid(engine::Canvas))
                return false;
    return true;
}

class Builder {
public:
    explicit Builder(SceneFrame& frame) : frame_(frame) {}

    // The kept chunks of one scene: whole chunks culled by their bounds, crops past the fog's end left
    // out. Only the chunks near the view are looked at. Opaque chunks are copied into this frame's batch
    // of their look (a chunk wholly in view at once; of one the view's edge cuts through, only the
    // instances in view: for a field seen from above that halves the crops drawn), so a look is one
    // draw however many tiles it spans; chunks with see-through instances stay whole, in their pass.
    // Crop tiles go nearest first, and each takes its form by its nearest point's distance: round, a
    // card where a metre covers fewer than kCropCardPixels rows (or past the fog's start), the far
    // surface below kCropSurfacePixels or once the budget of crops is spent.
    void AddChunks(InstanceChunks& kept) {
        const CameraView& cam = frame_.camera;
        frame_.meshRenderers += kept.instances();
        frame_.culled += kept.instances();  // less what is drawn
        kept.ChunksNear(cam, kShadowReach, frame_.near);
        frame_.crops.clear();
        // The chunks in view found by their bounds alone, each chunk's own lines asked for as it is
        // found: reading each chunk in turn would wait on memory once per chunk in view.
        const std::vector<ChunkBounds>& bounds = kept.bounds();
        frame_.seen.clear();
        for (uint32_t index : frame_.near) {
            const ChunkBounds& b = bounds[index];
            if (b.empty) continue;
            if (b.shadows && cam.SphereVisible(b.centre, b.radius + kShadowReach)) {
                const std::vector<float>& shadows = kept.chunks()[index]->shadows;
                frame_.shadows.insert(frame_.shadows.end(), shadows.begin(), shadows.end());
            }
            if (!cam.SphereVisible(b.centre, b.radius)) continue;
            const char* chunk = reinterpret_cast<const char*>(kept.chunks()[index].get());
            for (size_t at = 0; at < sizeof(InstanceChunk); at += 64) __builtin_prefetch(chunk + at);
            frame_.seen.push_back(index);
        }
        for (uint32_t index : frame_.seen) {
            InstanceChunk& c = *kept.chunks()[index];
            const float nearest = std::max(0.0f, (c.centre - cam.position).magnitude() - c.radius);
            if (!FindCropLook(c.mesh))
                Add(c, c.mesh, nearest);
            else if (nearest <= cam.fogEnd())
                frame_.crops.push_back({nearest, index});
        }
        std::sort(frame_.crops.begin(), frame_.crops.end());
        for (auto [nearest, index] : frame_.crops) {
            InstanceChunk& c = *kept.chunks()[index];
            const CropLook& look = *FindCropLook(c.mesh);
            const float pixels = cam.PixelsPerMetre(nearest);
            if (!c.transparent &&
                (pixels < kCropSurfacePixels || frame_.cropInstances >= kCropInstanceBudget)) {
                frame_.surfaces.push_back(&c);
                frame_.culled -= c.count();
                continue;
            }
            const size_t before = frame_.culled;
            Add(c, nearest > cam.fogStart() || pixels < kCropCardPixels ? look.farForm : c.mesh, nearest);
            frame_.cropInstances += before - frame_.culled;
        }
    }

    void AddParticles(const engine::ParticleSystem& ps) {
        for (const engine::Particle& p : ps.particles())
            frame_.particles.insert(frame_.particles.end(), {p.position.x, p.position.y, p.position.z, p.size,
                                                             p.color.r, p.color.g, p.color.b, p.color.a});
    }

    // Each segment of a line is a thin unlit stick from one point to the next.
    void AddLine(const engine::LineRenderer& line) {
        std::vector<engine::Vector3> points = line.WorldPositions();
        for (size_t i = 1; i < points.size(); ++i) {
            engine::Vector3 a = points[i - 1], b = points[i];
            engine::Vector3 d = b - a;
            float length = d.magnitude();
            if (length < 1e-5f) continue;
            engine::Quaternion q = engine::Quaternion::LookRotation(
                d / length,
                std::fabs(d.y) > 0.99f * length ? engine::Vector3::forward() : engine::Vector3::up());
            AddCard(engine::Matrix4x4::TRS((a + b) * 0.5f, q, {line.width, line.width, length}), line.color,
                    true);
        }
    }

    void AddConfetti(const engine::Confetti& confetti) {
        float s = confetti.flakeSize;
        for (const engine::ConfettiFlake& f : confetti.flakes())
            AddCard(engine::Matrix4x4::TRS(f.position, f.rotation(), {s, s * 0.6f, s * 0.08f}), f.color,
                    false);
    }

private:
    // c in the form mesh (nearest: the distance to its bounds, which orders the batches' draws): whole
    // when see-through, or when large while the frame has whole draws to spare (drawn from its kept
    // buffer: nothing copied or culled one by one, the GPU clips what is out of view); otherwise its
    // instances in view copied.
    void Add(InstanceChunk& c, engine::PrimitiveMesh mesh, float nearest) {
        if (c.transparent || (c.count() >= kWholeChunkInstances && frame_.wholeDraws < kWholeChunkDraws)) {
            frame_.chunks.push_back({&c, mesh});
            frame_.culled -= c.count();
            frame_.wholeDraws += c.transparent ? 0 : 1;
            return;
        }
        InstanceBatch& b = BatchFor(mesh, c.texture, c.unlit);
        b.nearest = std::min(b.nearest, nearest);
        b.extent = std::max(b.extent, c.radius);
        if (frame_.camera.SphereInside(c.centre, c.radius)) {
            b.data.insert(b.data.end(), c.data.begin(), c.data.end());
            frame_.culled -= c.count();
        } else {
            AddInstancesInView(c, b);
        }
    }

    // Copies the instances of c in view into this frame's batch of its look (one draw for many chunks
    // costs less than a draw for each). Every instance lies within the chunk's bounds, so only the view's
    // planes those cross are tested (the bounds taken a centimetre wider against rounding); the test
    // reads the packed spheres, and each run of instances in view is copied at once.
    void AddInstancesInView(const InstanceChunk& c, InstanceBatch& b) {
        const CameraView& cam = frame_.camera;
        const size_t count = c.count();
        std::vector<uint8_t>& in = frame_.inView;
        in.resize(count + 1);
        cam.SpheresVisible(c.spheres.data(), kSphereFloats, count, c.reach,
                           cam.PlanesCrossed(c.centre, c.radius + 0.01f), in.data());
        in[count] = 0;  // ends the last run
        const float* data = c.data.data();
        for (size_t i = 0; i < count; ++i) {
            if (!in[i]) continue;
            size_t end = i + 1;
            while (in[end]) ++end;
            b.data.insert(b.data.end(), data + i * kInstanceFloats, data + end * kInstanceFloats);
            frame_.culled -= end - i;
            i = end;
        }
    }

    InstanceBatch& BatchFor(engine::PrimitiveMesh mesh, const std::string& texture, bool unlit) {
        for (InstanceBatch& b : frame_.batches)
            if (b.mesh == mesh && b.unlit == unlit && b.texture == texture) return b;
        frame_.batches.push_back(
            {mesh, texture, unlit, false, {}, 0, std::numeric_limits<float>::infinity(), 0});
        return frame_.batches.back();
    }

    // A card or stick of the box mesh: the unit cube scaled and turned.
    void AddCard(const engine::Matrix4x4& m, engine::Color color, bool unlit) {
        InstanceBatch& b = BatchFor(engine::PrimitiveMesh::Box, {}, unlit);
        b.data.insert(b.data.end(), m.m.begin(), m.m.end());
        b.data.insert(b.data.end(), {color.r, color.g, color.b, color.a, 1, 1, 0, 0, 1, 1, 1, 1});
        if (color.a < 0.999f) b.transparent = true;
    }

    SceneFrame& frame_;
};

// The scene's light, sky and fog in place of the defaults and the camera's background.
void ApplyEnvironment(const engine::Environment& e, SceneFrame& frame) {
    SceneLight& l = frame.light;
    if (e.sunDirection.magnitude() > 1e-4f) l.sunDirection = e.sunDirection.normalized();
    l.sun = e.sunColor;
    l.skyAmbient = e.skyAmbient;
    l.groundAmbient = e.groundAmbient;
    CameraView& cam = frame.camera;
    cam.background = e.skyColor;
    cam.fogFar = std::max(e.fogEnd, 1.0f);
    cam.fogNear = std::clamp(e.fogStart, 0.0f, cam.fogFar);
}

}  // namespace

size_t RefreshScenes(const engine::World& world, std::vector<SceneInstances>& kept,
                     std::vector<SceneInstances>& dropped) {
    // Kept instances of scenes that are gone are handed back.
    for (auto it = kept.begin(); it != kept.end();) {
        bool loaded = std::any_of(world.scenes().begin(), world.scenes().end(),
                                  [&](const auto& s) { return s.get() == it->scene; });
        if (loaded) {
            ++it;
        } else {
            dropped.push_back(std::move(*it));
            it = kept.erase(it);
        }
    }
    size_t read = 0;
    for (const auto& scene : world.scenes()) {
        auto it = std::find_if(kept.begin(), kept.end(),
                               [&](const SceneInstances& k) { return k.scene == scene.get(); });
        if (it == kept.end()) {
            kept.push_back({scene.get(), std::make_unique<InstanceChunks>()});
            it = kept.end() - 1;
        }
        read += it->chunks->Refresh(*scene);
    }
    return read;
}

void GatherScene(const engine::World& world, int width, int height, SceneFrame& frame,
                 std::vector<SceneInstances>& kept, std::vector<SceneInstances>& dropped) {
    frame.Clear();
    frame.camera = CameraView::From(engine::Camera::main(world), width, height);
    frame.light = SceneLight{};
    frame.light.sunDirection = frame.light.sunDirection.normalized();
    const engine::Environment* environment = nullptr;
    for (const auto& scene : world.scenes())
        scene->ForEachComponentOfType<engine::Environment>([&](const engine::Environment& e, auto&) {
            if (!environment && e.isActiveAndEnabled()) environment = &e;
        });
    if (environment) ApplyEnvironment(*environment, frame);
    frame.rewritten += RefreshScenes(world, kept, dropped);
    Builder builder(frame);
    for (const auto& scene : world.scenes()) {
        auto it = std::find_if(kept.begin(), kept.end(),
                               [&](const SceneInstances& k) { return k.scene == scene.get(); });
        builder.AddChunks(*it->chunks);

        scene->ForEachComponentOfType<engine::ParticleSystem>([&](const engine::ParticleSystem& ps, auto&) {
            if (DrawsInWorld(ps)) builder.AddParticles(ps);
        });
        scene->ForEachComponentOfType<engine::LineRenderer>([&](const engine::LineRenderer& line, auto&) {
            if (DrawsInWorld(line)) builder.AddLine(line);
        });
        scene->ForEachComponentOfType<engine::Confetti>([&](const engine::Confetti& confetti, auto&) {
            if (DrawsInWorld(confetti)) builder.AddConfetti(confetti);
        });
        size_t firstLabel = frame.labels.size();
        scene->ForEachComponentOfType<engine::WorldText>([&](engine::WorldText& text, auto&) {
            if (DrawsInWorld(text)) frame.labels.push_back({&text, text.transform().position()});
        });
        std::sort(frame.labels.begin() + static_cast<std::ptrdiff_t>(firstLabel), frame.labels.end(),
                  [](const WorldLabel& a, const WorldLabel& b) {
                      return engine::Scene::HierarchyBefore(*a.text, *b.text);
                  });
        size_t firstCanvas = frame.canvases.size();
        scene->ForEachComponentOfType<engine::Canvas>([&](engine::Canvas& canvas, auto&) {
            if (canvas.isActiveAndEnabled() && canvas.isRootCanvas()) frame.canvases.push_back(&canvas);
        });
        std::sort(frame.canvases.begin() + static_cast<std::ptrdiff_t>(firstCanvas), frame.canvases.end(),
                  [](const engine::Canvas* a, const engine::Canvas* b) {
                      return engine::Scene::HierarchyBefore(*a, *b);
                  });
    }
}

}  // namespace hayride::render
