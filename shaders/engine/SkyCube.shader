// A sky from a cube map.
#pragma shader "Engine/SkyCube"
#pragma queue Background
#pragma property _Cube texture grey
#pragma property _Color color 1 1 1 1

#pragma pass
#pragma cull off
#pragma depth-write off
#include "engine/Sky.glsl"

#ifdef FRAGMENT
uniform samplerCube _Cube;
uniform vec4 _Color;

void main()
{
    o_Color = vec4(texture(_Cube, v_Direction).rgb * _Color.rgb, 1.0);
}
#endif
