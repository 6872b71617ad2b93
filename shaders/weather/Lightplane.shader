// The world map's light over the screen's top edge, drawn under the interface: a warm glow that fades towards the
// middle. "_Color" is faded by the weather, where (0.5, 0.5, 0.5, 0.5) is the glow as painted; the texture's v runs up
// the plane.
#pragma shader "Weather/Lightplane"
#pragma queue Transparent
#pragma tag RenderType Transparent
#pragma property _Color color 0.5 0.5 0.5 0.5
#pragma property _Glow color 1 0.9 0.72 1

#pragma pass
#pragma blend SrcAlpha One Zero One
#pragma depth-write off
#pragma depth-test Always
#pragma cull off
#include "engine/Common.glsl"

VARYING vec2 v_Uv;

#ifdef VERTEX
void main()
{
    v_Uv = a_Uv0.xy;
    gl_Position = WorldToClip(ObjectToWorld(a_Position));
}
#else
uniform vec4 _Color;
uniform vec4 _Glow;

// v^1.8 within 0.0014, for a fraction of what pow() costs a pixel where there is no GPU.
float Fade(float v)
{
    return v * (0.06213 + v * (1.10452 - 0.16803 * v));
}

void main()
{
    float fade = Fade(clamp(v_Uv.y, 0.0, 1.0));
    o_Color = vec4(_Glow.rgb * _Color.rgb * 2.0, fade * _Color.a * 0.5);
}
#endif
