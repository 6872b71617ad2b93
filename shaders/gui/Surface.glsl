// A GUI batch. Each vertex says in uv.z whether it is grayed, and in uv.w whether it is plain colour.
#include "engine/Common.glsl"

VARYING vec4 v_Uv;
VARYING vec4 v_Color;

#ifdef VERTEX
void main()
{
    v_Uv = a_Uv0;
    v_Color = a_Color;
    gl_Position = ObjectToClip(a_Position);
}
#else
uniform sampler2D _MainTex;

void main()
{
    vec4 color = max(texture(_MainTex, v_Uv.xy), v_Uv.w);
#if BRIGHTER
    color.a = sqrt(color.a);
#endif
    color *= v_Color;
    o_Color = vec4(mix(color.rgb, vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114))), v_Uv.z), color.a);
}
#endif
