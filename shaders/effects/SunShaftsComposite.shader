// The city's light shafts, drawn by a command list: 3 keeps what is brighter than "_SunThreshold" near the sun, 2 the
// same through the air, by the depth and the fog, and 1 blurs it toward the sun. Pass 0 is a plain copy.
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
    // The light comes through the air between the camera and what it sees: all of it where nothing stands in front of
    // the sun, and as much as the fog hides of anything else. So the misty distance lets it through, and a wall up
    // close, however bright, or lit by a tapped building's glow, does not.
    float depth = texture(_CameraDepthTexture, v_Uv).r;
    float air = depth >= 0.999 ? 1.0 : 1.0 - FogVisibility(EyeDepthOfSample(depth));
    vec3 bright = max(texture(_MainTex, v_Uv).rgb - _SunThreshold.rgb, 0.0);
    o_Color = vec4(bright * air * SunReach(v_Uv), 1.0);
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
