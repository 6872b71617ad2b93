// The sun object's surface in the city: shows the blurred shafts of "_ColorBuffer" over the scene, added to it, faded
// round "_AlphaCenter" and tinted by "_Color".
#pragma shader "Mobile/Castle/SunShaft"
#pragma queue Transparent
#pragma tag RenderType Transparent
#pragma property _Color color 1 0.882 0.737 1

#pragma pass
#pragma blend One One
#pragma depth-write off
#pragma depth-test Always
#pragma cull off
#include "engine/Common.glsl"

#ifdef VERTEX
void main()
{
    gl_Position = ObjectToClip(a_Position);
}
#else
uniform sampler2D _ColorBuffer;
uniform vec4 _Color;
uniform vec4 _AlphaCenter; // centre in the viewport, radius, strength
uniform vec4 _LensCenter;

void main()
{
    vec2 uv = ViewportUv();
    float fade = clamp(1.0 - length(uv - _AlphaCenter.xy) / max(_AlphaCenter.z, 1e-3), 0.0, 1.0) * _AlphaCenter.w;
    float lens = clamp(1.0 - length(uv - _LensCenter.xy) / max(_LensCenter.z, 1e-3), 0.0, 1.0) * _LensCenter.w;
    vec3 shafts = texture(_ColorBuffer, uv).rgb * _Color.rgb;
    o_Color = vec4(shafts * max(fade, lens), 1.0);
}
#endif
