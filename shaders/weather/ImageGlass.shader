// The sandstorm's screen: the picture washed towards a dusty ochre, with drifting streaks of blown sand.
#pragma shader "Hidden/ImageGlass"
#pragma property _SandColor color 0.78 0.6 0.36 1
#pragma property _Strength float 0.55

#pragma pass
#include "engine/Fullscreen.glsl"

#ifdef FRAGMENT
uniform vec4 _SandColor;
uniform float _Strength;

float Hash(vec2 at)
{
    return fract(sin(dot(at, vec2(12.9898, 78.233))) * 43758.5453);
}

float Noise(vec2 at)
{
    vec2 cell = floor(at), inside = fract(at);
    vec2 blend = inside * inside * (3.0 - 2.0 * inside);
    return mix(mix(Hash(cell), Hash(cell + vec2(1.0, 0.0)), blend.x),
               mix(Hash(cell + vec2(0.0, 1.0)), Hash(cell + vec2(1.0, 1.0)), blend.x), blend.y);
}

void main()
{
    vec3 picture = texture(_MainTex, v_Uv).rgb;
    float grey = dot(picture, vec3(0.3, 0.59, 0.11));
    // Gusts: soft clouds of dust blown sideways, with fine wavy streaks inside them.
    vec2 drift = v_Uv * vec2(2.5, 4.0) + vec2(u_Time.x * 0.6, 0.0);
    float gust = smoothstep(0.35, 0.85, Noise(drift) * 0.7 + Noise(drift * 2.3) * 0.3);
    float wave = v_Uv.y * 160.0 + sin(v_Uv.x * 7.0 + u_Time.x * 2.0) * 2.5;
    float streaks = pow(max(sin(wave), 0.0), 16.0) * 0.12 + gust * 0.3;
    vec3 dusty = mix(vec3(grey), _SandColor.rgb, 0.55) + streaks * _SandColor.rgb;
    o_Color = vec4(mix(picture, dusty, _Strength), 1.0);
}
#endif
