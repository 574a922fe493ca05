/*
 * Holds GLSL bodies that depend on macros placed in front of them: BRIGHTEST and CARRIED_LIGHT
 * must be defined, and the feature names switch blocks on. The vertex stage works out light, glow
 * and fog at the corners, and the fragment stage adds what has to be read or measured in each
 * pixel. The outputs of one and the inputs of the other must agree in name, type and flatness
 * under the same defines. The last two strings form a separate pair that filters a finished
 * picture.
 */
#pragma once

#include <string_view>

/// One pair of shaders draws the whole world; defines choose its features. On a software rasteriser every
/// interpolated value and every texture read is paid for in each pixel, so whatever can be is done per vertex.
namespace Engine::Shaders {

// The location numbers follow the order of the attribute table in Fill. Light is stored as a
// square root, so a stored 0.5 gives a quarter of BRIGHTEST, and a glow of 1 replaces the light
// falling on a vertex with full light. For MOVING, the squares of a unit normal's parts add up to
// 1, so they serve as weights for the three cube sides it faces. For SKY, a w of 0 drops the eye's
// position, and z just under w keeps the dome inside the far plane, behind the world.
inline constexpr std::string_view vertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aNormal;
layout(location = 4) in vec2 aLightmap;
layout(location = 5) in vec4 aLight;
layout(location = 6) in vec2 aTextureAndEmission;

uniform mat4 viewProjection;
uniform vec2 fogRamp;
uniform vec3 ambient;
uniform vec4 lightmapPlacing;
uniform mat4 model;
uniform mat4 normalModel;
uniform vec3 lightCube[6];
uniform vec4 tint;
uniform float emission;

out vec2 uv;
flat out float layer;
#if defined(PLAIN)
out vec4 color;
#else
flat out vec4 color;
#endif
out vec3 light;
out vec2 lightmapUv;
out float fog;
out vec3 position;
out vec3 normal;

void main() {
    uv = aUv;
    layer = aTextureAndEmission.x;
    color = aColor;
    position = aPosition;
    normal = aNormal;
    float glow = aTextureAndEmission.y * 0.01;
#if defined(MOVING)
    position = (model * vec4(aPosition, 1.0)).xyz;
    normal = normalize(mat3(normalModel) * aNormal);
    color *= tint;
    glow += emission;
    vec3 ahead = max(normal, 0.0), behind = min(normal, 0.0);
    light = mat3(lightCube[0], lightCube[2], lightCube[4]) * (ahead * ahead) +
            mat3(lightCube[1], lightCube[3], lightCube[5]) * (behind * behind);
#else
    light = aLight.rgb * aLight.rgb * BRIGHTEST + aLight.a * aLight.a * ambient;
    lightmapUv = aLightmap * lightmapPlacing.xy + lightmapPlacing.zw;
#endif
    light = light * max(1.0 - glow, 0.0) + glow * glow;
    gl_Position = viewProjection * vec4(position, 1.0);
    fog = gl_Position.w * fogRamp.x + fogRamp.y;
#if defined(SKY)
    gl_Position = (viewProjection * vec4(aPosition, 0.0)).xyww;
    gl_Position.z *= 0.99999;
#endif
}
)";

// Colours leave here already multiplied by alpha, as the blend function in Paint expects; ADDITIVE
// writes alpha 0, so the picture behind keeps its full strength. Light is summed linearly and its
// square root scales the surface, so a total of 0.25 shows half the texture's brightness. A lamp
// fades to nothing at its range: at half of it, edge is 0.75 and counts as 0.5625. CARRIED scales
// the three channels together, so (2, 1, 0.5) under a limit of 1 becomes (1, 0.5, 0.25).
inline constexpr std::string_view fragment = R"(
uniform mediump sampler2DArray textures;
uniform sampler2D lightmap;
uniform highp vec3 ambient;
uniform vec3 fogColor;
uniform vec4 lampPlace[2];  // w: 1 / range squared
uniform vec3 lampColor[2];
uniform vec4 lampBeam[2];

in vec2 uv;
flat in float layer;
#if defined(PLAIN)
in vec4 color;
#else
flat in vec4 color;
#endif
in vec3 light;
in vec2 lightmapUv;
in float fog;
in vec3 position;
in vec3 normal;

out vec4 result;

// As Light::StrengthAt.
vec3 Lamp(int i) {
    vec3 towards = lampPlace[i].xyz - position;
    float squared = dot(towards, towards) + 0.0001;
    towards *= inversesqrt(squared);
    float edge = max(1.0 - squared * lampPlace[i].w, 0.0);
    float beam = clamp(dot(vec4(towards, 1.0), lampBeam[i]), 0.0, 1.0);
    float facing = max(dot(normal, towards) * 0.85 + 0.15, 0.0);
    return lampColor[i] * (edge * edge * beam * facing * 1.7 / (1.0 + 0.12 * squared));
}

void main() {
#if defined(PLAIN)
    result = color;
#else
    vec4 surface = texture(textures, vec3(uv, layer));
#if defined(SPRITE)
    result = vec4(surface.rgb, 1.0) * surface.a * color;
#else
    surface *= color;
#if defined(CUTOUT)
    if (surface.a < 0.4) discard;
#endif
    vec3 total = light;
#if defined(LIGHTMAP)
    vec4 baked = texture(lightmap, lightmapUv);
    baked *= baked;
    total += baked.rgb * BRIGHTEST + baked.a * ambient;
#endif
#if defined(FIRST_LAMP)
    total += Lamp(0);
#endif
#if defined(SECOND_LAMP)
    total += Lamp(1);
#endif
#if defined(CARRIED)
    // Held up to the eyes, under a lamp overhead or by a lit wall, it would burn out to white.
    total *= min(1.0, CARRIED_LIGHT / max(max(total.r, total.g), max(total.b, 0.0001)));
#endif
    vec3 lit = surface.rgb * sqrt(max(total, 0.0));
    float haze = clamp(fog, 0.0, 1.0);
#if defined(ADDITIVE)
    result = vec4(lit * (surface.a * (1.0 - haze)), 0.0);
#elif defined(TRANSPARENT)
    result = vec4(mix(lit, fogColor, haze), 1.0) * surface.a;
#else
    result = vec4(mix(lit, fogColor, haze), 1.0);
#endif
#endif
#endif
}
)";

// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), so one triangle covers the screen
// without a vertex buffer, and uv runs from 0 to 1 across the visible part.
inline constexpr std::string_view wholeScreen = R"(
out vec2 uv;

void main() {
    uv = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0;
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
)";

/// Finds which way an edge runs through the pixel, and blurs along it only.
inline constexpr std::string_view smoothEdges = R"(
uniform sampler2D picture;
uniform vec2 pixel;
in vec2 uv;
out vec4 result;

void main() {
    // The four pixels that are shaded together each read outwards, so that between them they cover all their neighbours.
    vec2 outwards = fract(gl_FragCoord.xy * 0.5) * 1.6 - 0.8;
    float brightness = texture(picture, uv + outwards * pixel).g;
    vec2 along = vec2(dFdy(brightness), -dFdx(brightness));
    float contrast = length(along) + 0.0001;
    along *= pixel * (0.75 * clamp(contrast * 22.0 - 0.4, 0.0, 1.0) / contrast);
    result = 0.5 * (texture(picture, uv + along) + texture(picture, uv - along));
}
)";

}  // namespace Engine::Shaders
