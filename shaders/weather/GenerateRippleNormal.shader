// Rain rings on still water and wet ground, as a tiling normal map: each cell of a grid holds one ring that widens
// and fades once a second, started at a random moment taken from _RippleTexture. Drawn by a blit each rainy frame.
#pragma shader "Weather/GenerateRippleNormal"

#pragma pass
#include "engine/Fullscreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _RippleTexture;
uniform vec4 _RainAnimateValues;

void main()
{
    const float cells = 8.0;
    vec2 at = v_Uv * cells;
    vec2 slope = vec2(0.0);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            vec2 cell = floor(at) + vec2(float(dx), float(dy));
            vec2 wrapped = mod(cell, cells);
            float seed = fract(sin(dot(wrapped, vec2(41.3, 289.1))) * 15731.7);
            vec2 centre = cell + 0.25 + 0.5 * vec2(seed, fract(seed * 7.13));
            float phase = fract(u_Time.x * (0.8 + 0.4 * seed) + texture(_RippleTexture, wrapped / cells).r + seed);
            vec2 away = at - centre;
            float distance = length(away);
            float ring = sin((distance - phase) * 31.4) * (1.0 - phase) * smoothstep(phase + 0.1, phase, distance);
            slope += ring * away / max(distance, 0.001);
        }
    }
    slope *= clamp(_RainAnimateValues.x, 0.0, 1.0);
    o_Color = vec4(normalize(vec3(slope, 1.0)) * 0.5 + 0.5, 1.0);
}
#endif
