// A sky of three colours, with a disc where the main light comes from.
#pragma shader "Engine/SkyGradient"
#pragma queue Background
#pragma property _ZenithColor color 0.25 0.48 0.85 1
#pragma property _HorizonColor color 0.76 0.85 0.93 1
#pragma property _GroundColor color 0.62 0.68 0.72 1
#pragma property _SunSize float 0.04

#pragma pass
#pragma cull off
#pragma depth-write off
#include "engine/Sky.glsl"

#ifdef FRAGMENT
uniform vec4 _ZenithColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform float _SunSize;

void main()
{
    vec3 direction = normalize(v_Direction);
    float away = 1.0 - abs(direction.y);
    away *= away;
    vec3 color = mix(direction.y > 0.0 ? _ZenithColor.rgb : _GroundColor.rgb, _HorizonColor.rgb, away * away);
    float sun = 1.0 - smoothstep(_SunSize * 0.7, _SunSize + 1e-5, distance(direction, u_LightDirection.xyz));
    o_Color = vec4(color + u_LightColor.rgb * sun, 1.0);
}
#endif
