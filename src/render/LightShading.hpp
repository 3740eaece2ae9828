#pragma once

// The world's light in GLSL, one copy for the world's and the street props' shaders so that a prop
// and the wall behind it are lit alike. Each snippet goes between a shader's declarations and its
// main().
namespace kerbside::LightShading {

// Vertex stage: the sky and bounce light on a face turned to n, the sun's warm share on it, and
// where the face is looked up in the sun's shadow map (a little off the surface, towards the light,
// so that a face does not shadow itself).
inline constexpr const char* kVertex = R"(
vec3 SkyAndBounce(vec3 n, vec3 skyAmbient) {
    return mix(vec3(0.36, 0.34, 0.31), skyAmbient, 0.5 + 0.5 * n.y);
}
vec3 Sunlight(float sun, float share) {
    return vec3(1.0, 0.95, 0.85) * (0.62 * sun * share);
}
vec4 ShadowLookup(mat4 shadowMatrix, vec3 world, vec3 n, vec3 toLight) {
    return shadowMatrix * vec4(world + n * 0.06 + toLight * 0.04, 1.0);
}
)";

// Fragment stage: how much of the sun reaches the point (all of it outside the shadow map), and the
// haze that takes the colour towards the sky with distance.
inline constexpr const char* kFragment = R"(
float SunReaches(highp sampler2DShadow shadowMap, vec4 shadow) {
    vec3 s = shadow.xyz;
    float inMap = step(0.0, s.x) * step(s.x, 1.0) * step(0.0, s.y) * step(s.y, 1.0);
    return mix(1.0, texture(shadowMap, s), inMap);
}
vec3 Hazed(vec3 color, vec3 world, vec3 eye, vec3 sky, vec2 fog) {
    float f = clamp((distance(world, eye) - fog.x) / max(fog.y - fog.x, 1.0), 0.0, 1.0);
    return mix(color, sky, f * (2.0 - f));
}
)";

} // namespace kerbside::LightShading
