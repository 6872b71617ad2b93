// The placement grid: tinted cells between lines that breathe.
#pragma shader "City/Grid"
#pragma queue Transparent
#pragma property _TintColor color 1 1 1 0.3
#pragma property _LightCol color 1 1 1 1

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma depth-write off
#include "engine/Common.glsl"

VARYING vec2 v_Cell;

#ifdef VERTEX
void main()
{
    v_Cell = a_Uv0.xy * 4.0;
    gl_Position = ObjectToClip(a_Position);
}
#else
uniform vec4 _TintColor;
uniform vec4 _LightCol;

void main()
{
    vec2 edge = abs(fract(v_Cell) - 0.5);
    o_Color = mix(_TintColor, _LightCol, smoothstep(0.4, 0.46, max(edge.x, edge.y)) * (0.75 + 0.25 * sin(u_Time.x * 3.0)));
}
#endif
