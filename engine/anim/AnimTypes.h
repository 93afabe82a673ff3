#pragma once
// Registers the animation and look components with the scene data's type registry:
//
//   Camera          isMain, fieldOfView, nearClipPlane, farClipPlane, backgroundColor
//   CameraBrain     blendTime
//   VirtualCamera   priority, follow, lookAt, followOffset, damping
//   MeshRenderer    mesh (Box, Cylinder, Sphere, Capsule, Cone, Plane, Quad), castShadows,
//                   material {color, texture, textureScale, textureOffset, unlit}
//   ParticleSystem  duration, looping, playOnAwake, emissionRate, burstCount, startLifetime,
//                   startSpeed, startSize, startColor, gravityModifier, shapeRadius, maxParticles
//   Animator        controller
//   ShapeCharacter  parameter, stepsPerSecond
//   LineRenderer    useWorldSpace, width, color, positions (two or more points)
//   Confetti        count, speed, spread, lifetime, flakeSize, burstOnEnable

namespace engine {

class TypeRegistry;

void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace engine
