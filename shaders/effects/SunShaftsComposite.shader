// The city's light shafts, drawn by a command list: 3 (or 2, which also needs the depth) keeps what is brighter than
// "_SunThreshold" near the sun, 1 blurs it toward the sun. Pass 0 is a plain copy.
#pragma shader "Mobile/Castle/SunShaftsComposite"

uniform vec4 _SunThreshold;

#pragma pass Copy
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
void main() { o_Color = texture(_MainTex, v_Uv); }
#endif

#pragma pass Radial
#include "effects/RadialBlur.glsl"
#ifdef FRAGMENT
void main() { o_Color = RadialBlur(_MainTex, v_Uv); }
#endif

#pragma pass PrefilterDepth
#include "effects/RadialBlur.glsl"
#ifdef FRAGMENT
uniform sampler2D _CameraDepthTexture;
void main()
{
    // Only the sky, where nothing stands in front of the sun, lets its light through.
    float sky = step(0.999, texture(_CameraDepthTexture, v_Uv).r);
    vec3 bright = max(texture(_MainTex, v_Uv).rgb - _SunThreshold.rgb, 0.0);
    o_Color = vec4(bright * sky * SunReach(v_Uv), 1.0);
}
#endif

#pragma pass Prefilter
#include "effects/RadialBlur.glsl"
#ifdef FRAGMENT
void main()
{
    vec3 bright = max(texture(_MainTex, v_Uv).rgb - _SunThreshold.rgb, 0.0);
    o_Color = vec4(bright * SunReach(v_Uv), 1.0);
}
#endif
