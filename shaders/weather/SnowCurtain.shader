// Falling snow on a card in front of the camera: flakes in three depths that drift as they fall, as many as the
// snow's strength.
#pragma shader "Weather/SnowCurtain"
#pragma queue Transparent+10
#pragma tag RenderType Transparent
#pragma property _Color color 1 1 1 0.9

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma depth-write off
#pragma depth-test Always
#pragma cull off
#include "engine/Common.glsl"

VARYING vec2 v_Uv;

#ifdef VERTEX
void main()
{
    v_Uv = a_Uv0.xy;
    gl_Position = ObjectToClip(a_Position);
}
#else
uniform vec4 _Color;
uniform float _SnowStr;
uniform float _SnowXSpeed;
uniform float _SnowYSpeed;

float Flakes(vec2 uv, float cells, float size, float speed)
{
    uv.y += u_Time.x * speed * max(_SnowYSpeed, 0.1);
    uv.x += sin(u_Time.x * 0.7 + uv.y * 3.0) * 0.03 * _SnowXSpeed;
    vec2 cell = floor(uv * cells);
    vec2 seed = fract(sin(vec2(dot(cell, vec2(127.1, 311.7)), dot(cell, vec2(269.5, 183.3)))) * 43758.5453);
    vec2 centre = (cell + 0.2 + 0.6 * seed) / cells;
    float distance = length((uv - centre) * cells);
    return smoothstep(size, size * 0.4, distance) * step(0.35, seed.x);
}

void main()
{
    float amount = clamp(_SnowStr * 1.6, 0.0, 1.0);
    float snow = Flakes(v_Uv, 34.0, 0.16, 0.35) * 0.6 + Flakes(v_Uv + 0.41, 20.0, 0.2, 0.25) * 0.85 +
                 Flakes(v_Uv + 0.83, 11.0, 0.24, 0.16);
    o_Color = vec4(_Color.rgb, clamp(snow * amount, 0.0, 1.0) * _Color.a);
}
#endif
