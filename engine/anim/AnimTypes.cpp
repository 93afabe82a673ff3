/*
 * Binds the components of the animation and rendering side to string keys in a TypeRegistry, so
 * that their fields can be read from JSON and written back. Plain data members are bound by member
 * pointer. Where a value sits behind accessors or has a rule to keep, the field gets a setter or
 * its own reader and writer, which hand the conversion to FieldCodec and report bad input through
 * the FieldContext. Nothing is registered until RegisterAnimTypes is called with a registry.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Camera.h"
#include "engine/anim/CameraBrain.h"
#include "engine/anim/Confetti.h"
#include "engine/anim/Environment.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/MaterialFields.h"
#include "engine/anim/MeshRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/ShapeCharacter.h"
#include "engine/anim/VirtualCamera.h"
#include "engine/assets/TypeRegistry.h"

namespace engine {

// A specialization must be declared before the first use that would instantiate it, so this stays
// above the registrations. An enumerator without a pair here has no name in the table.
template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr std::pair<PrimitiveMesh, const char*> names[] = {
        {PrimitiveMesh::Box, "Box"},           {PrimitiveMesh::Cylinder, "Cylinder"},
        {PrimitiveMesh::Sphere, "Sphere"},     {PrimitiveMesh::Capsule, "Capsule"},
        {PrimitiveMesh::Cone, "Cone"},         {PrimitiveMesh::Plane, "Plane"},
        {PrimitiveMesh::Quad, "Quad"},         {PrimitiveMesh::Crop, "Crop"},
        {PrimitiveMesh::CropDisc, "CropDisc"}, {PrimitiveMesh::CropGourd, "CropGourd"},
    };
};

// Each key is a string separate from the C++ identifier: renaming a member leaves the key as it
// is, while changing the string changes which key the data must use.
void RegisterAnimTypes(TypeRegistry& registry) {
    registry.Register<Camera>("Camera")
        .Field("isMain", &Camera::isMain)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor);
    registry.Register<Environment>("Environment")
        .Field("sunDirection", &Environment::sunDirection)
        .Field("sunColor", &Environment::sunColor)
        .Field("skyAmbient", &Environment::skyAmbient)
        .Field("groundAmbient", &Environment::groundAmbient)
        .Field("skyColor", &Environment::skyColor)
        .Field("fogStart", &Environment::fogStart)
        .Field("fogEnd", &Environment::fogEnd);
    registry.Register<CameraBrain>("CameraBrain").Field("blendTime", &CameraBrain::blendTime);
    registry.Register<VirtualCamera>("VirtualCamera")
        .Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("damping", &VirtualCamera::damping);
    // Offset and scale name a setter beside the getter, so loading goes through the renderer's own
    // methods instead of assigning to a member.
    registry.Register<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("meshOffset", &MeshRenderer::meshOffset, &MeshRenderer::setMeshOffset)
        .Field("meshScale", &MeshRenderer::meshScale, &MeshRenderer::setMeshScale)
        .Field(
            "material",
            [](MeshRenderer& r, const nlohmann::json& j, FieldContext& ctx) {
                // Decodes straight into the material the renderer holds; there is no temporary to
                // assign back.
                FieldCodec<Material>::Read(j, r.material(), ctx);
            },
            [](const MeshRenderer& r, FieldWriter& w) {
                return FieldCodec<Material>::Write(r.material(), w);
            });
    registry.Register<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("emissionRate", &ParticleSystem::emissionRate,
               [](ParticleSystem& p, const nlohmann::json& j, FieldContext& ctx) {
                   FieldCodec<float>::Read(j, p.emissionRate, ctx);
                   // Tested after decoding because the rule is on the number, not on the JSON: 0
                   // passes, -1 is reported.
                   if (p.emissionRate < 0.0f) ctx.Fail("must not be negative");
               })
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("maxParticles", &ParticleSystem::maxParticles);
    registry.Register<Animator>("Animator").Field("controller", &Animator::controller);
    registry.Register<ShapeCharacter>("ShapeCharacter")
        .Field("parameter", &ShapeCharacter::parameter)
        .Field("stepsPerSecond", &ShapeCharacter::stepsPerSecond);
    registry.Register<LineRenderer>("LineRenderer")
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color)
        .Field(
            "positions",
            [](LineRenderer& l, const nlohmann::json& j, FieldContext& ctx) {
                // The points are gathered in a local list because the renderer takes them as a
                // whole through SetPositions.
                std::vector<Vector3> points;
                FieldCodec<std::vector<Vector3>>::Read(j, points, ctx);
                // A line needs two ends, so an empty list or a single point is reported; two
                // points are the least that pass.
                if (points.size() < 2) ctx.Fail("needs two or more points");
                l.SetPositions(std::move(points));
            },
            [](const LineRenderer& l, FieldWriter& w) {
                // Rebuilds the list by index from 0 to positionCount() - 1, which keeps the points
                // in the order the reader above takes them.
                std::vector<Vector3> points;
                for (int i = 0; i < l.positionCount(); ++i) points.push_back(l.GetPosition(i));
                return FieldCodec<std::vector<Vector3>>::Write(points, w);
            });
    // These bind by member pointer alone; a limit on one of them would take a custom reader like
    // that of emissionRate.
    registry.Register<Confetti>("Confetti")
        .Field("count", &Confetti::count)
        .Field("speed", &Confetti::speed)
        .Field("spread", &Confetti::spread)
        .Field("lifetime", &Confetti::lifetime)
        .Field("flakeSize", &Confetti::flakeSize)
        .Field("burstOnEnable", &Confetti::burstOnEnable);
}

}  // namespace engine
