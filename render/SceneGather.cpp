#include "render/SceneGather.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/anim/Confetti.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WorldText.h"

namespace hayride::render {

void SceneFrame::Clear() {
    for (auto& b : batches) {
        b.data.clear();
        b.transparent = false;
    }
    shadows.clear();
    particles.clear();
    canvases.clear();
    labels.clear();
    meshRenderers = culled = 0;
}

namespace {

float ColumnLength(const engine::Matrix4x4& m, int c) {
    return std::sqrt(m.get(0, c) * m.get(0, c) + m.get(1, c) * m.get(1, c) + m.get(2, c) * m.get(2, c));
}

class Walker {
public:
    explicit Walker(SceneFrame& frame) : frame_(frame) {}

    void Visit(const engine::Transform& t, const engine::Matrix4x4& parent) {
        const engine::GameObject& go = t.gameObject();
        if (!go.activeSelf() || go.isDestroying()) return;
        engine::Matrix4x4 world =
            parent * engine::Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
        const auto& components = go.components();
        // The first component is the transform.
        for (size_t i = 1; i < components.size(); ++i) {
            engine::Component* c = components[i].get();
            if (!c->enabled()) continue;
            const std::type_info& type = typeid(*c);
            if (type == typeid(engine::MeshRenderer)) {
                AddMesh(*static_cast<engine::MeshRenderer*>(c), world);
            } else if (type == typeid(engine::ParticleSystem)) {
                AddParticles(*static_cast<engine::ParticleSystem*>(c));
            } else if (type == typeid(engine::WorldText)) {
                frame_.labels.push_back({static_cast<engine::WorldText*>(c),
                                         {world.get(0, 3), world.get(1, 3), world.get(2, 3)}});
            } else if (type == typeid(engine::LineRenderer)) {
                AddLine(*static_cast<engine::LineRenderer*>(c));
            } else if (type == typeid(engine::Confetti)) {
                AddConfetti(*static_cast<engine::Confetti*>(c));
            } else if (type == typeid(engine::Canvas)) {
                auto* canvas = static_cast<engine::Canvas*>(c);
                // A canvas subtree holds only UI: the UI pass walks it.
                if (canvas->isRootCanvas()) frame_.canvases.push_back(canvas);
                return;
            }
        }
        for (const engine::Transform* child : t.children()) Visit(*child, world);
    }

private:
    InstanceBatch& BatchFor(engine::PrimitiveMesh mesh, const engine::Material& m) {
        if (last_ < frame_.batches.size()) {
            InstanceBatch& b = frame_.batches[last_];
            if (b.mesh == mesh && b.unlit == m.unlit && b.texture == m.texture) return b;
        }
        for (size_t i = 0; i < frame_.batches.size(); ++i) {
            InstanceBatch& b = frame_.batches[i];
            if (b.mesh == mesh && b.unlit == m.unlit && b.texture == m.texture) {
                last_ = i;
                return b;
            }
        }
        frame_.batches.push_back({mesh, m.texture, m.unlit, false, {}});
        last_ = frame_.batches.size() - 1;
        return frame_.batches.back();
    }

    void AddMesh(const engine::MeshRenderer& r, const engine::Matrix4x4& world) {
        ++frame_.meshRenderers;
        float sx = ColumnLength(world, 0), sy = ColumnLength(world, 1), sz = ColumnLength(world, 2);
        engine::Vector3 centre{world.get(0, 3), world.get(1, 3), world.get(2, 3)};
        // Half the diagonal of the unit cube every shape fits in.
        float radius = 0.87f * std::max({sx, sy, sz});
        if (r.castShadows) AddShadow(world, centre);
        if (!frame_.camera.SphereVisible(centre, radius)) {
            ++frame_.culled;
            return;
        }
        engine::PrimitiveMesh mesh = r.mesh;
        if (mesh == engine::PrimitiveMesh::Crop) {
            // Crops past the fog's end are not drawn; from the fog's start on they take the cheaper form.
            float distance = (centre - frame_.camera.position).magnitude();
            if (distance > frame_.camera.fogEnd() + radius) {
                ++frame_.culled;
                return;
            }
            if (distance > frame_.camera.fogStart()) mesh = engine::PrimitiveMesh::CropFar;
        }
        const engine::Material& m = r.material();
        InstanceBatch& b = BatchFor(mesh, m);
        b.data.insert(b.data.end(), world.m.begin(), world.m.end());
        b.data.insert(b.data.end(), {m.color.r, m.color.g, m.color.b, m.color.a, m.textureScale.x,
                                     m.textureScale.y, m.textureOffset.x, m.textureOffset.y, m.accentColor.r,
                                     m.accentColor.g, m.accentColor.b, m.accentColor.a});
        if (m.color.a < 0.999f) b.transparent = true;
    }

    void AddShadow(const engine::Matrix4x4& world, engine::Vector3 centre) {
        // The blob covers the object's footprint (its x and z axes on the ground) with a soft margin.
        constexpr float kMargin = 0.65f;
        float height = centre.y - kShadowGroundY;
        if (height < -0.5f) return;
        float strength = std::clamp(1.0f - height / 8.0f, 0.25f, 1.0f);
        frame_.shadows.insert(frame_.shadows.end(),
                              {centre.x, centre.z, world.get(0, 0) * kMargin, world.get(2, 0) * kMargin,
                               world.get(0, 2) * kMargin, world.get(2, 2) * kMargin, strength, 0});
    }

    // A card or stick of the box mesh: the unit cube scaled and turned.
    void AddCard(const engine::Matrix4x4& m, engine::Color color, bool unlit) {
        engine::Material look;
        look.unlit = unlit;
        InstanceBatch& b = BatchFor(engine::PrimitiveMesh::Box, look);
        b.data.insert(b.data.end(), m.m.begin(), m.m.end());
        b.data.insert(b.data.end(), {color.r, color.g, color.b, color.a, 1, 1, 0, 0});
        if (color.a < 0.999f) b.transparent = true;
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

    void AddParticles(const engine::ParticleSystem& ps) {
        for (const engine::Particle& p : ps.particles())
            frame_.particles.insert(frame_.particles.end(), {p.position.x, p.position.y, p.position.z, p.size,
                                                             p.color.r, p.color.g, p.color.b, p.color.a});
    }

    SceneFrame& frame_;
    size_t last_ = static_cast<size_t>(-1);
};

}  // namespace

void GatherScene(const engine::World& world, float aspect, SceneFrame& frame) {
    frame.Clear();
    frame.camera = CameraView::From(engine::Camera::main(), aspect);
    Walker walker(frame);
    engine::Matrix4x4 identity = engine::Matrix4x4::identity();
    for (const auto& scene : world.scenes())
        for (const engine::Transform* root : scene->roots()) walker.Visit(*root, identity);
}

}  // namespace hayride::render
