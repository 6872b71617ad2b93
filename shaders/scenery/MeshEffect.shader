// The cells of a sprite sheet on small facing meshes. Channel 0 holds each corner's place on a cell (xy), channel 1
// the cell's offset and size, channel 2 the tint. offsetMul and offsetAdd take the corner from 0..1 to -1..1, which
// rounds the cell off towards its rim.
#pragma shader "Scenery/MeshEffect"
#pragma queue Transparent
#pragma tag RenderType Transparent
#pragma tag Batching Off
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property offsetMul float 2
#pragma property offsetAdd float -1

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma depth-write off
#pragma cull off
#include "engine/Common.glsl"

VARYING vec2 v_Uv;
VARYING vec2 v_Corner;
VARYING vec4 v_Tint;

#ifdef VERTEX
uniform float offsetMul;
uniform float offsetAdd;

void main()
{
    v_Uv = a_Uv0.xy * a_Uv1.zw + a_Uv1.xy;
    v_Corner = a_Uv0.xy * offsetMul + offsetAdd;
    v_Tint = a_Uv2;
    gl_Position = ObjectToClip(a_Position);
}
#else
uniform sampler2D _MainTex;
uniform vec4 _Color;

void main()
{
    vec4 color = texture(_MainTex, v_Uv) * _Color * v_Tint;
    color.a *= 1.0 - smoothstep(0.8, 1.0, length(v_Corner));
    o_Color = color;
}
#endif
