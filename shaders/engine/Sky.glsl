// The vertex stage of a sky. It covers the far plane; v_Direction points from the eye into the sky, in the world.

#include "engine/Common.glsl"

VARYING vec3 v_Direction;

#ifdef VERTEX
void main()
{
    v_Direction = a_Position;
    gl_Position = vec4(a_Uv0.xy, 1.0, 1.0);
}
#endif
