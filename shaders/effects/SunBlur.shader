// Light shafts as an image effect: 1 keeps the bright parts near the sun, 7 blurs them toward it, 0 adds them to the
// picture. Passes 2 to 6 are plain copies that keep the radial blur at its number.
#pragma shader "ImageEffect/SunBlur"
#pragma property _Bloom texture black

uniform vec4 _Parameter; // 0, intensity, threshold, colour threshold
uniform vec4 _SunColor;

#pragma pass Composite
#include "effects/RadialBlur.glsl"
#ifdef FRAGMENT
uniform sampler2D _Bloom;
void main()
{
    vec3 color = texture(_MainTex, v_Uv).rgb;
    vec3 shafts = texture(_Bloom, v_Uv).rgb * _SunColor.rgb * _Parameter.y;
    o_Color = vec4(1.0 - (1.0 - color) * (1.0 - clamp(shafts, 0.0, 1.0)), 1.0);
}
#endif

#pragma pass Prefilter
#include "effects/RadialBlur.glsl"
#ifdef FRAGMENT
void main()
{
    vec3 color = texture(_MainTex, v_Uv).rgb;
    float luma = dot(color, vec3(0.299, 0.587, 0.114));
    vec3 bright = max(color - vec3(_Parameter.w), 0.0) * step(_Parameter.z, luma);
    o_Color = vec4(bright * SunReach(v_Uv), 1.0);
}
#endif

#pragma pass Copy2
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
void main() { o_Color = texture(_MainTex, v_Uv); }
#endif

#pragma pass Copy3
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
void main() { o_Color = texture(_MainTex, v_Uv); }
#endif

#pragma pass Copy4
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
void main() { o_Color = texture(_MainTex, v_Uv); }
#endif

#pragma pass Copy5
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
void main() { o_Color = texture(_MainTex, v_Uv); }
#endif

#pragma pass Copy6
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
void main() { o_Color = texture(_MainTex, v_Uv); }
#endif

#pragma pass Radial
#include "effects/RadialBlur.glsl"
#ifdef FRAGMENT
void main() { o_Color = RadialBlur(_MainTex, v_Uv); }
#endif
