// What a projector casts: _MainTex times _Color, blended over the surface and fading toward the far clip.
#pragma shader "Engine/Projector"
#pragma queue 2499
#pragma property _Color color 0 0 0 0.5
#pragma property _MainTex texture white

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha Zero One
#pragma depth-write off
#pragma offset -1 -1
#include "engine/Common.glsl"

VARYING vec4 v_Projected;

#ifdef VERTEX
uniform mat4 u_Projector;

void main()
{
    vec3 position = ObjectToWorld(a_Position);
    v_Projected = u_Projector * vec4(position, 1.0);
    gl_Position = WorldToClip(position);
}
#else
uniform sampler2D _MainTex;
uniform vec4 _Color;

void main()
{
    vec3 inside = v_Projected.xyz / v_Projected.w;
    o_Color = texture(_MainTex, inside.xy * 0.5 + 0.5) * _Color;
    bool covered = v_Projected.w > 0.0 && all(lessThan(abs(inside), vec3(1.0)));
    o_Color.a *= covered ? min(1.0 - inside.z, 1.0) : 0.0;
}
#endif
