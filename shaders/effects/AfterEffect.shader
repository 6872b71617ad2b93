// The main camera's colour grading (effects/Grading.glsl). Drawn in place, it reads the pixel where it draws.
#pragma shader "ImageEffect/AfterEffect"

#pragma pass
#include "engine/Common.glsl"
#include "effects/Grading.glsl"

VARYING vec2 v_Uv;

#ifdef VERTEX
void main()
{
    v_Uv = a_Position.xy * 0.5 + 0.5;
    gl_Position = vec4(a_Position.xy, 0.0, 1.0);
    PassGrading(v_Uv);
}
#else
uniform sampler2D _MainTex;

void main()
{
#ifdef IN_PLACE
    vec3 color = o_Color.rgb;
#else
    vec3 color = texture(_MainTex, v_Uv).rgb;
#endif
    o_Color = vec4(Grade(color), 1.0);
}
#endif
