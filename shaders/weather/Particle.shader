// A soft round drop or flake for weather particles, in the particle's colour times "_Color"; stretched particles
// become streaks.
#pragma shader "Weather/Particle"
#pragma queue Transparent
#pragma tag RenderType Transparent
#pragma property _Color color 1 1 1 1

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma depth-write off
#pragma cull off
#include "engine/Common.glsl"

VARYING vec2 v_Uv;
VARYING vec4 v_Tint;

#ifdef VERTEX
void main()
{
    v_Uv = a_Uv0.xy;
    v_Tint = a_Color;
    gl_Position = ObjectToClip(a_Position);
}
#else
uniform vec4 _Color;

void main()
{
    float edge = 1.0 - smoothstep(0.15, 0.5, length(v_Uv - 0.5));
    vec4 color = v_Tint * _Color;
    o_Color = vec4(color.rgb, color.a * edge);
}
#endif
