// The vertex stage and inputs of a blit's shader, which then needs only a fragment stage.

#include "engine/Common.glsl"

VARYING vec2 v_Uv;

#ifdef VERTEX
void main()
{
    v_Uv = a_Position.xy * 0.5 + 0.5;
    gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
#else
uniform sampler2D _MainTex;
uniform vec4 _MainTex_Size; // 1 / width, 1 / height, width, height
#endif
