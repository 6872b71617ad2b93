// A territory's border, drawn over a ground quad. The x of each further texture coordinate is 0 along an edge to draw.
#pragma shader "Sample/Border"
// Before the transparent queue proper, so that what stands on the ground is drawn over it.
#pragma queue Transparent-100
#pragma property _Diffuse color 1 1 1 1
// How far from an edge the glow can still change a pixel: past 0.432 it is under half a step of 8 bits, and at 0.45
// it is 0. The map draws the border only that far in.
#pragma property _EdgeReach float 0.432

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma depth-write off
#pragma offset -1 -1
#include "engine/Common.glsl"

VARYING vec3 v_FromEdges;

#ifdef VERTEX

void main()
{
    v_FromEdges = vec3(a_Uv1.x, a_Uv2.x, a_Uv3.x);
    gl_Position = ObjectToClip(a_Position);
}

#else

uniform vec4 _Diffuse;

void main()
{
#ifdef HIDE_EDGE
    discard;
#endif
    float inward = min(v_FromEdges.x, min(v_FromEdges.y, v_FromEdges.z));
    float line = 1.0 - smoothstep(0.05, 0.07, inward);
    float glow = 0.4 * (1.0 - smoothstep(0.0, 0.45, inward));
    o_Color = vec4(_Diffuse.rgb, _Diffuse.a * max(line, glow));
}

#endif
