#pragma once
// The GLSL ES 3.00 sources of the renderer's passes: lit instanced meshes, blob shadows, particles and
// the UI (shapes and distance-field text).

namespace hayride::render::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace hayride::render::shaders
