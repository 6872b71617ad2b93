// Tilt-shift: 0 and 1 blur the picture at half size; 2 keeps a sharp band round "_blurCenter" and blends to the
// blur outside it.
#pragma shader "Mobile/Castle/XBlur"
#pragma property _BlurTex texture black

uniform float _blurFactor;
uniform float _Width;
uniform float _Height;

#pragma pass BlurX
#include "effects/Gauss7.glsl"
#ifdef FRAGMENT
void main()
{
    o_Color = Gauss7(_MainTex, v_Uv, vec2(_MainTex_Size.x * (1.0 + _blurFactor * 4.0), 0.0));
}
#endif

#pragma pass BlurY
#include "effects/Gauss7.glsl"
#ifdef FRAGMENT
void main()
{
    o_Color = Gauss7(_MainTex, v_Uv, vec2(0.0, _MainTex_Size.y * (1.0 + _blurFactor * 4.0)));
}
#endif

#pragma pass Composite
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
uniform sampler2D _BlurTex;
uniform vec4 _blurCenter;
uniform float _Area;
uniform int _Samples;

void main()
{
    vec3 sharp = texture(_MainTex, v_Uv).rgb;
    // A few extra taps along the band's normal soften the seam between the two pictures.
    vec3 blurred = vec3(0.0);
    int samples = clamp(_Samples, 1, 8);
    for (int i = 0; i < samples; ++i) {
        float t = (float(i) - float(samples - 1) * 0.5) / _Height * 2.0;
        blurred += texture(_BlurTex, v_Uv + vec2(0.0, t)).rgb;
    }
    blurred /= float(samples);
    float away = abs(v_Uv.y - _blurCenter.y);
    float amount = smoothstep(_Area, _Area + 0.15, away);
    o_Color = vec4(mix(sharp, blurred, amount), 1.0);
}
#endif
