// The show cameras' bloom: 0 thresholds at half size, 1 to 4 blur down to a sixteenth, 8 adds it to the picture.
// Passes 5 to 7 are plain copies that keep the composite at its number.
#pragma shader "ImageEffect/AvatarBloom"
#pragma property _Bloom texture black

uniform vec4 _Parameter; // blur size, intensity, blur size, threshold
uniform float _ColorBlend;

#pragma pass Threshold
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
void main()
{
    vec3 color = texture(_MainTex, v_Uv).rgb;
    float brightness = max(color.r, max(color.g, color.b));
    o_Color = vec4(color * max(brightness - _Parameter.w, 0.0) / max(brightness, 1e-4), 1.0);
}
#endif

#pragma pass DownX
#include "effects/Gauss7.glsl"
#ifdef FRAGMENT
void main() { o_Color = Gauss7(_MainTex, v_Uv, vec2(_MainTex_Size.x * _Parameter.x, 0.0)); }
#endif

#pragma pass DownY
#include "effects/Gauss7.glsl"
#ifdef FRAGMENT
void main() { o_Color = Gauss7(_MainTex, v_Uv, vec2(0.0, _MainTex_Size.y * _Parameter.x)); }
#endif

#pragma pass WideX
#include "effects/Gauss7.glsl"
#ifdef FRAGMENT
void main() { o_Color = Gauss7(_MainTex, v_Uv, vec2(_MainTex_Size.x * _Parameter.z, 0.0)); }
#endif

#pragma pass WideY
#include "effects/Gauss7.glsl"
#ifdef FRAGMENT
void main() { o_Color = Gauss7(_MainTex, v_Uv, vec2(0.0, _MainTex_Size.y * _Parameter.z)); }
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

#pragma pass Copy7
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
void main() { o_Color = texture(_MainTex, v_Uv); }
#endif

#pragma pass Composite
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
uniform sampler2D _Bloom;
void main()
{
    vec3 color = texture(_MainTex, v_Uv).rgb;
    vec3 bloom = texture(_Bloom, v_Uv).rgb * _Parameter.y;
    o_Color = vec4(color + bloom * _ColorBlend, 1.0);
}
#endif
