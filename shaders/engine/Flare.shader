// A lens flare: a soft core, a halo and a faint star.
#pragma shader "Engine/Flare"
#pragma queue Overlay
#pragma property _Color color 1 1 1 1

#pragma pass
#pragma blend One One Zero One
#pragma depth-write off
#pragma cull off
#include "engine/Common.glsl"

VARYING vec2 v_Offset;

#ifdef VERTEX
void main()
{
    v_Offset = a_Uv0.xy * 2.0 - 1.0;
    gl_Position = ObjectToClip(a_Position);
}
#else
uniform vec4 _Color;

void main()
{
    float inside = max(1.0 - length(v_Offset), 0.0);
    float core = inside * inside * inside;
    float star = inside * max(1.0 - 150.0 * abs(v_Offset.x * v_Offset.y), 0.0);
    o_Color = vec4(_Color.rgb * (core * core * 1.5 + inside * inside * 0.3 + star * 0.3), 0.0);
}
#endif
