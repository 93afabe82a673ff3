#include "render/Shaders.h"

namespace hayride::render::shaders {

// The light of the lit meshes, shared by the stages that light (GLSL, included ahead of them): a
// Lambert term of the sun's colour plus an ambient from the ground's colour (facing down) to the sky's
// (facing up), the factor a surface of unit normal n multiplies its colour by. The colours are the
// scene's (render/SceneGather.h's SceneLight).
const char* const kLight = R"(
uniform vec3 uLightDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
vec3 LightFactor(vec3 n) {
    float diffuse = max(dot(n, uLightDirection), 0.0);
    return mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y) + uSunColor * diffuse;
}
)";

// Fog toward the sky colour with the distance along the view: vDepth, the clip position's w that
// every vertex stage of the 3D pass passes on (the view depth, exact at every pixel once interpolated
// for the perspective). Shared by the fragment stages of the 3D pass. Without FOG (a frame whose every
// pixel lies nearer than the fog's start) the colour is left as it is and nothing is passed on: the
// same picture for less work a pixel.
const char* const kFog = R"(
#ifdef FOG
uniform vec3 uFogColor;
uniform vec2 uFogRange;
in float vDepth;
vec3 Fogged(vec3 colour) {
    return mix(colour, uFogColor, smoothstep(uFogRange.x, uFogRange.y, vDepth));
}
#else
vec3 Fogged(vec3 colour) {
    return colour;
}
#endif
)";

// The per-instance attributes of the 3D pass's vertex stages: the world matrix in four columns, the
// colour, the texture's scale and offset, the accent colour.
const char* const kInstance = R"(
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUv;
layout(location = 9) in vec4 iAccent;
)";

// The accent colour is taken where the vertex is marked as accent. The normal matrix of a rotation-and-scale
// matrix M is M * S^-2, with S^2 the squared column lengths. Light is worked out per vertex: the meshes are
// small or flat, and a software rasteriser pays per pixel for every instruction and per triangle for every
// value passed on. TEXTURED passes the texture coordinates.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 10) in float aAccent;
uniform mat4 uViewProjection;
uniform bool uUnlit;
out vec4 vColor;
#ifdef FOG
out float vDepth;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 colour = mix(iColor, iAccent, aAccent);
    if (!uUnlit) {
        vec3 s2 = max(vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz),
                           dot(iModel2.xyz, iModel2.xyz)), vec3(1e-8));
        colour.rgb *= LightFactor(normalize(mat3(model) * (aNormal / s2)));
    }
    vColor = colour;
#ifdef TEXTURED
    vUv = aUv * iUv.xy + iUv.zw;
#endif
    gl_Position = uViewProjection * world;
#ifdef FOG
    vDepth = gl_Position.w;
#endif
}
)";

// The lit colour (times the texture's layer when TEXTURED), fogged.
const char* const kMeshFragment = R"(
in vec4 vColor;
#ifdef TEXTURED
precision mediump sampler2DArray;
in vec2 vUv;
uniform sampler2DArray uTexture;
uniform float uLayer;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 base = texture(uTexture, vec3(vUv, uLayer)) * vColor;
#else
    vec4 base = vColor;
#endif
    fragColor = vec4(Fogged(base.rgb), base.a);
}
)";

// A distant crop as a card of the unit box's x and y: up the crop's own axis (its model's y column,
// leaning as the crop leans) and across the view as wide as the crop (uCardRight: the camera's right,
// level), facing the camera. Four triangles in place of the round form's dozens; the fragment stage cuts
// the outline. Seen from above, the ear's round top and bottom show beyond its side view: vTop is how
// far a round section of radius 1 reaches along the card (the view's slope, in the card's units), and
// the card's top grows by the ear's share of it.
const char* const kCropCardVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform vec3 uCardRight;
uniform vec3 uCameraPosition;
uniform vec4 uCardEar;
uniform vec4 uCardStalk;
out vec2 vLocal;
#ifdef FOG
out float vDepth;
#endif
flat out vec2 vView;
flat out float vTop;
flat out vec4 vColor;
flat out vec4 vAccent;
void main() {
    float width = length(iModel0.xyz), height = max(length(iModel1.xyz), 1e-6);
    vec3 toCamera = uCameraPosition - iModel3.xyz;
    float slope = min(max(toCamera.y, 0.0) / max(length(toCamera.xz), 1e-3), 4.0);
    float halfElevation = 0.5 * atan(slope);
    vView = vec2(cos(halfElevation), sin(halfElevation));
    vTop = slope * width / height;
    float y = aPosition.y > 0.25 ? max(uCardStalk.z, uCardEar.x + uCardEar.y + uCardEar.w * vTop) : aPosition.y;
    vec3 world = iModel3.xyz + iModel1.xyz * y + uCardRight * (aPosition.x * width);
    vLocal = vec2(aPosition.x, y);
    vColor = iColor;
    vAccent = iAccent;
    gl_Position = uViewProjection * vec4(world, 1.0);
#ifdef FOG
    vDepth = gl_Position.w;
#endif
}
)";

// The crop's outline as the round form shows it (render/CropLooks.h): an ellipse in the main colour,
// its heart out to uCardStalk.w of its radius in the accent colour, whose round ends reach further
// with the view's slope (uCardEar: centre, half height, half width, growth per vTop), and a bar in the
// accent colour (uCardStalk: half width, bottom, top). Its edge is coverage over one pixel; it is lit as
// the round form there would be (a flat head more as a level disc, uCardFlat): the normal across the
// card (right), up and toward the camera, with the light given in those directions. Coverage at or below
// uAlphaCut is cut (0 where alpha-to-coverage turns the rest into samples; one half without multisampling).
const char* const kCropCardFragment = R"(
in vec2 vLocal;
flat in vec2 vView;
flat in float vTop;
flat in vec4 vColor;
flat in vec4 vAccent;
uniform float uAlphaCut;
uniform bool uUnlit;
uniform vec4 uCardEar;
uniform vec4 uCardStalk;
uniform float uCardFlat;
out vec4 fragColor;
void main() {
    vec2 e = vec2(vLocal.x / uCardEar.z, (vLocal.y - uCardEar.x) / (uCardEar.y + uCardEar.w * vTop));
    float f = 1.0 - length(e);
    float ear = f / max(length(vec2(dFdx(f), dFdy(f))), 1e-4);
    vec2 pixel = max(fwidth(vLocal), vec2(1e-4));
    float stalk = min((uCardStalk.x - abs(vLocal.x)) / pixel.x,
                      min(uCardStalk.z - vLocal.y, vLocal.y - uCardStalk.y) / pixel.y);
    float coverage = clamp(max(ear, stalk) + 0.5, 0.0, 1.0);
    if (coverage <= uAlphaCut) discard;
    bool onEar = ear > stalk;
    vec4 base = onEar && length(e) >= uCardStalk.w ? vColor : vAccent;
    if (!uUnlit) {
        vec3 n;
        if (onEar) {
            // The ear's visible side faces the camera, which looks down on it (vView: the cosine and
            // sine of half its elevation): the normal turns up by that much.
            n = vec3(e.x, e.y * 0.6, sqrt(max(1.0 - dot(e, e), 0.0)));
            n = vec3(n.x, n.y * vView.x + n.z * vView.y, n.z * vView.x - n.y * vView.y);
            n = mix(n, vec3(0.0, 1.0, 0.0), uCardFlat);
        } else {
            float q = clamp(vLocal.x * 5.0, -1.0, 1.0);
            n = vec3(q, 0.0, sqrt(1.0 - q * q));
        }
        base.rgb *= LightFactor(normalize(n));
    }
    fragColor = vec4(Fogged(base.rgb), base.a * coverage);
}
)";

// A far tile of crops (render/FieldSurfaces.h): the plane mesh stretched over the tile at the ears'
// height, its mask's texels taken from the atlas by the instance's texture scale and offset. One light
// for the whole surface (uSurfaceNormal: up, leaning toward the camera as the ears' lit sides do).
const char* const kFieldSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform vec3 uSurfaceNormal;
out vec2 vUv;
#ifdef FOG
out float vDepth;
#endif
flat out vec3 vLight;
void main() {
    vUv = aUv * iUv.xy + iUv.zw;
    vLight = LightFactor(uSurfaceNormal);
    gl_Position = uViewProjection * vec4(iModel3.xyz + iModel0.xyz * aPosition.x + iModel2.xyz * aPosition.z, 1.0);
#ifdef FOG
    vDepth = gl_Position.w;
#endif
}
)";

// The mask's colour where its filtered cover reaches one half; bare ground (the plane left out)
// elsewhere.
const char* const kFieldSurfaceFragment = R"(
in vec2 vUv;
flat in vec3 vLight;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 mask = texture(uTexture, vUv);
    if (mask.a < 0.5) discard;
    fragColor = vec4(Fogged(mask.rgb * vLight), 1.0);
}
)";

// A unit quad stretched over the ground by the blob's two half axes.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreAxisA;
layout(location = 2) in vec4 iAxisBStrength;
uniform mat4 uViewProjection;
uniform float uGroundY;
out vec2 vLocal;
out float vStrength;
void main() {
    vec2 centre = iCentreAxisA.xy;
    vec2 a = iCentreAxisA.zw;
    vec2 b = iAxisBStrength.xy;
    vec2 p = centre + a * aCorner.x + b * aCorner.y;
    vLocal = aCorner;
    vStrength = iAxisBStrength.z;
    gl_Position = uViewProjection * vec4(p.x, uGroundY, p.y, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in float vStrength;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = (1.0 - smoothstep(0.45, 1.0, r)) * 0.3 * vStrength;
    fragColor = vec4(0.08, 0.16, 0.05, a);
}
)";

const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vLocal;
out vec4 vColor;
void main() {
    vec3 p = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPositionSize.w;
    vLocal = aCorner * 2.0;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    if (r > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.6, 1.0, r)));
}
)";

const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aTex;
layout(location = 3) in vec2 aSize;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aOutline;
layout(location = 6) in vec4 aParams;
layout(location = 7) in vec4 aRadial;
layout(location = 8) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vTex;
out vec2 vSize;
out vec4 vColor;
out vec4 vOutline;
out vec4 vParams;
out vec4 vRadial;
out vec4 vClip;
void main() {
    vLocal = aLocal;
    vTex = aTex;
    vSize = aSize;
    vColor = aColor;
    vOutline = aOutline;
    vParams = aParams;
    vRadial = aRadial;
    vClip = aClip;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes by distance to their edge in pixels (one pixel of anti-aliasing); glyphs from the atlas's
// distance field, with an optional outline.
const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec2 vTex;
in vec2 vSize;
in vec4 vColor;
in vec4 vOutline;
in vec4 vParams;
in vec4 vRadial;
in vec4 vClip;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    if (vLocal.x < vClip.x || vLocal.y < vClip.y || vLocal.x > vClip.z || vLocal.y > vClip.w) discard;
    if (vRadial.w != 0.0) {
        vec2 d = (vLocal - vRadial.xy) * vSize;
        float rel = mod(sign(vRadial.w) * (atan(d.y, d.x) - vRadial.z), 6.2831853);
        if (rel > abs(vRadial.w)) discard;
    }
    int shape = int(vParams.x + 0.5);
    vec4 c = vColor;
    vec2 p = (vLocal - 0.5) * vSize;
    if (shape == 1) {
        float r = vParams.y;
        vec2 q = abs(p) - vSize * 0.5 + r;
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= clamp(0.5 - dist, 0.0, 1.0);
    } else if (shape == 2 || shape == 3) {
        float radius = 0.5 * min(vSize.x, vSize.y);
        float len = length(p);
        c.a *= clamp(radius - len + 0.5, 0.0, 1.0);
        if (shape == 3) c.a *= clamp(len - radius * (1.0 - 2.0 * vParams.z) + 0.5, 0.0, 1.0);
    } else if (shape == 5) {
        // A triangle pointing along +x: the left edge and the two slanted edges as half-planes.
        vec2 h = vSize * 0.5;
        vec2 nTop = normalize(vec2(h.y, 2.0 * h.x));
        vec2 nBottom = vec2(nTop.x, -nTop.y);
        float dist = max(-h.x - p.x, max(dot(p - vec2(-h.x, h.y), nTop), dot(p - vec2(-h.x, -h.y), nBottom)));
        c.a *= clamp(0.5 - dist, 0.0, 1.0);
    } else if (shape == 4) {
        float d = texture(uAtlas, vTex).r;
        float w = max(fwidth(d) * 0.75, 1e-3);
        const float edge = 180.0 / 255.0;
        float fill = smoothstep(edge - w, edge + w, d);
        float ow = vParams.z;
        float ring = ow > 0.0 ? smoothstep(edge - ow - w, edge - ow + w, d) : 0.0;
        float fa = c.a * fill;
        // The outline rings the fill and never shows through it: a fading text (a sale's price
        // rising) keeps its own colour over what lies behind, not a mix with its dark edge.
        float oa = vOutline.a * ring * (1.0 - fill);
        float a = fa + oa;
        c = vec4((c.rgb * fa + vOutline.rgb * oa) / max(a, 1e-4), a);
    }
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

}  // namespace hayride::render::shaders
