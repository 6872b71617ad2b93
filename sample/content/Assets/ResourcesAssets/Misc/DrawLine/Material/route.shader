// A march's route: arrowheads that run along the line. v counts line widths, and the tangent's x is their speed.
#pragma shader "Sample/Route"
// Before the transparent queue proper, so that what stands on the ground is drawn over it.
#pragma queue Transparent-100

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
    v_Uv = vec2(a_Uv0.x, a_Uv0.y - fract(u_Time.x * a_Tangent.x));
    v_Tint = a_Color;
    gl_Position = ObjectToClip(a_Position);
}

#else

void main()
{
    float along = fract(v_Uv.y + abs(v_Uv.x - 0.5));
    float arrow = smoothstep(0.36, 0.24, abs(along - 0.5));
    o_Color = vec4(v_Tint.rgb, v_Tint.a * mix(0.2, 1.0, arrow));
}

#endif
