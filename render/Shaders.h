#pragma once
// The GLSL ES 3.00 sources of the renderer's passes: lit instanced meshes, distant crops as cards, the
// farthest crops as their tiles' surfaces, blob shadows, particles and the UI (shapes and distance-field
// text). kInstance, kLight and kFog are pieces the 3D pass's stages include ahead of their own source.

namespace hayride::render::shaders {

extern const char* const kInstance;
extern const char* const kLight;
extern const char* const kFog;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kCropCardVertex;
extern const char* const kCropCardFragment;
extern const char* const kFieldSurfaceVertex;
extern const char* const kFieldSurfaceFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace hayride::render::shaders
