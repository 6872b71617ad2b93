// The dialog background blur: 0 down-samples, 1 and 2 blur vertically and horizontally, "_DownSampleValue" apart.
#pragma shader "RapidBlurEffect"

uniform float _DownSampleValue;

#pragma pass DownSample
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
void main()
{
    vec2 offset = _MainTex_Size.xy * (0.5 + _DownSampleValue * 0.5);
    vec4 sum = texture(_MainTex, v_Uv + vec2(offset.x, offset.y));
    sum += texture(_MainTex, v_Uv + vec2(-offset.x, offset.y));
    sum += texture(_MainTex, v_Uv + vec2(offset.x, -offset.y));
    sum += texture(_MainTex, v_Uv + vec2(-offset.x, -offset.y));
    o_Color = vec4(sum.rgb * 0.25, 1.0);
}
#endif

#pragma pass Vertical
#include "effects/Gauss7.glsl"
#ifdef FRAGMENT
void main()
{
    o_Color = Gauss7(_MainTex, v_Uv, vec2(0.0, _MainTex_Size.y * _DownSampleValue));
}
#endif

#pragma pass Horizontal
#include "effects/Gauss7.glsl"
#ifdef FRAGMENT
void main()
{
    o_Color = Gauss7(_MainTex, v_Uv, vec2(_MainTex_Size.x * _DownSampleValue, 0.0));
}
#endif
