// Falling rain on a card in front of the camera: slanted streaks in three depths, as many as the rain's intensity.
#pragma shader "Weather/RainCurtain"
#pragma queue Transparent+10
#pragma tag RenderType Transparent
#pragma property _Color color 0.82 0.87 0.95 0.8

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
uniform vec4 _RainAnimateValues;

float Streaks(vec2 uv, float columns, float speed, float streak)
{
    uv.x += uv.y * 0.18;
    float column = floor(uv.x * columns);
    float seed = fract(sin(column * 78.233) * 43758.5453);
    float along = fract(uv.y * 1.5 + u_Time.x * speed * (0.8 + 0.4 * seed) + seed * 7.0);
    float across = abs(fract(uv.x * columns) - 0.5) * 2.0;
    float drop = smoothstep(streak, 0.0, along) * smoothstep(1.0, 0.25, across);
    return drop * step(0.45, seed);
}

void main()
{
    float amount = clamp(_RainAnimateValues.x, 0.0, 1.0);
    float rain = Streaks(v_Uv, 360.0, 3.2, 0.1) * 0.5 + Streaks(v_Uv + 0.37, 240.0, 2.6, 0.12) * 0.75 +
                 Streaks(v_Uv + 0.71, 150.0, 2.0, 0.14);
    o_Color = vec4(_Color.rgb, clamp(rain * amount, 0.0, 1.0) * _Color.a);
}
#endif
