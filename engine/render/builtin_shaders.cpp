/*
 * GLSL sources for meshes, particles, UI quads and full-screen passes, kept as plain text until a
 * program is built from them. A vertex and a fragment source pair up through their out and in
 * names, which must match in type and in flat, so a change to one side needs the same change in
 * its partner. kFullScreenVertex serves both kCopyFragment and the effect fragments that start
 * with kEffectFragmentHeader, since each reads uv. Attribute locations are written into the text,
 * so the code that lays out vertex data has to use the same numbers.
 */
#include "engine/render/builtin_shaders.h"

namespace md::shaders {

// The normal matrix arrives as three ready columns beside the model matrix, so nothing is inverted
// per vertex. The world position is kept apart from the clip position because the fragment stage
// measures fog distance from it.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec3 aEmissive;

uniform mat4 uViewProjection;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
// The same at every vertex of an instance: flat, so the rasteriser does not interpolate them.
flat out vec4 vColor;
flat out vec3 vEmissive;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv;
    vColor = aColor;
    vEmissive = aEmissive;
    gl_Position = uViewProjection * world;
}
)";

// The normal is normalised again because interpolation between vertices shortens it. Emissive is
// added after the light, so it shows in the dark yet still fades into fog. With fog from 10 to 50,
// a point 30 away gets (30 - 10) / 40 = 0.5, half fog colour; the 0.0001 floor avoids dividing by
// zero when start equals end.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec3 vEmissive;

uniform sampler2D uTexture;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;      // colour times intensity; black without a light
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, 1 when fog is on (else 0)

out vec4 fragColor;

void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec4 albedo = vColor * texture(uTexture, vUv);
    vec3 lit = albedo.rgb * (uAmbient + uLightColor * diffuse) + vEmissive;
    float d = distance(vWorld, uCameraPosition);
    float fog = uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), albedo.a);
}
)";

// Needs no vertex buffer, only a draw of three vertices. The corners land at (-1, -1), (3, -1) and
// (-1, 3) in clip space; what lies outside is clipped, which leaves uv running 0..1 across the
// viewport.
const char* const kFullScreenVertex = R"(
out vec2 uv;

void main() {
    // Vertices 0, 1, 2 at (0, 0), (2, 0), (0, 2): one triangle that covers the viewport.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kCopyFragment = R"(
in vec2 uv;
uniform sampler2D _MainTex;
out vec4 fragColor;

void main() { fragColor = texture(_MainTex, uv); }
)";

// Positions are already in world space, so there is no model matrix and vWorld is the attribute
// itself.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;

out vec3 vWorld;
out vec2 vUv;
flat out vec4 vColor;  // one colour a particle

void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Additive particles are dimmed towards black, which adds nothing to the picture; mixing in the
// fog colour would brighten the fog behind them. At fog 0.5 a red of 0.8 becomes 0.4.
const char* const kParticleFragment = R"(
in vec3 vWorld;
in vec2 vUv;
flat in vec4 vColor;

uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, 1 when fog is on (else 0)
uniform float uAdditive;  // 1: fog fades the particle out instead of towards the fog colour

out vec4 fragColor;

void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    float d = distance(vWorld, uCameraPosition);
    float fog = uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
    if (uAdditive > 0.5) fragColor = vec4(c.rgb * (1.0 - fog), c.a);
    else fragColor = vec4(mix(c.rgb, uFogColor, fog), c.a);
}
)";

// Maps pixels to clip space and flips y, as pixel rows count downwards. On a 1280 by 720 target,
// pixel (320, 180) becomes (-0.5, 0.5).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCoverage;

uniform vec2 uTargetSize;

out vec2 vUv;
// The same at the four corners of a quad: flat, so the rasteriser does not interpolate them.
flat out vec4 vColor;
flat out float vCoverage;

void main() {
    vUv = aUv;
    vColor = aColor;
    vCoverage = aCoverage;
    gl_Position = vec4(aPosition.x / uTargetSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uTargetSize.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
flat in float vCoverage;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
    // 2: a plain rectangle, its colour alone; 1: glyph coverage in the red channel; 0: a picture.
    if (vCoverage > 1.5) {
        fragColor = vColor;
        return;
    }
    vec4 t = texture(uTexture, vUv);
    if (vCoverage > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = vColor * t;
}
)";

// Put in front of the content's text, so that text must not declare these names again; it also
// pushes line numbers in compile messages down by four.
const char* const kEffectFragmentHeader = R"(
in vec2 uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
)";

}  // namespace md::shaders
