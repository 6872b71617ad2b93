// A river, with glints that drift downstream.
#pragma shader "City/Water"
#pragma tag RenderType Opaque
#pragma property _Color color 0.27 0.6 0.76 1

#pragma pass
#include "engine/Lighting.glsl"

#ifdef VERTEX
void main()
{
    gl_Position = PassSurface(ObjectToWorld(a_Position), vec3(0.0, 1.0, 0.0));
}
#else
uniform vec4 _Color;

void main()
{
    vec2 at = v_WorldPosition.xz;
    float wave = sin(at.x * 1.5 + sin(at.y * 0.31) * 2.0) * sin(at.y * 0.55 - u_Time.x * 1.2 + at.x * 0.4);
    o_Color = vec4(SurfaceFog(_Color.rgb + wave * 0.015 + smoothstep(0.85, 0.97, wave) * 0.14), 1.0);
}
#endif
