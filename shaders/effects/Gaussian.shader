// The Gaussian filter's material: 0 halves the picture, 1 and 2 blur it across and along.
#pragma shader "Misc/Gaussian"

#pragma pass DownSample
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
void main()
{
    vec2 offset = _MainTex_Size.xy * 0.5;
    vec4 sum = texture(_MainTex, v_Uv + vec2(offset.x, offset.y)) + texture(_MainTex, v_Uv - vec2(offset.x, offset.y));
    sum += texture(_MainTex, v_Uv + vec2(offset.x, -offset.y)) + texture(_MainTex, v_Uv - vec2(offset.x, -offset.y));
    o_Color = vec4(sum.rgb * 0.25, 1.0);
}
#endif

#pragma pass Across
#include "effects/Gauss7.glsl"
#ifdef FRAGMENT
void main() { o_Color = Gauss7(_MainTex, v_Uv, vec2(_MainTex_Size.x, 0.0)); }
#endif

#pragma pass Along
#include "effects/Gauss7.glsl"
#ifdef FRAGMENT
void main() { o_Color = Gauss7(_MainTex, v_Uv, vec2(0.0, _MainTex_Size.y)); }
#endif
