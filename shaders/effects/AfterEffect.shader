// The main camera's colour grading, all from global values: a colour that the picture fades to towards its top, a
// brightness-saturation-contrast adjustment, a vignette, a blend to grey and a white balance.
#pragma shader "ImageEffect/AfterEffect"

#pragma pass
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
uniform vec4 _GradualColor;
uniform float _fGradualStart;
uniform float _fGradualEnd;
uniform float _fGradualExp;
uniform vec4 _vColorAdjustParam; // brightness, saturation, contrast, 0
uniform vec4 _VignetteIntensity;
uniform vec4 _VignetteOffest;
uniform vec4 _VignetteColor;
uniform float _GrayLerp;
uniform float _Temperature;
uniform float _Tint;

vec3 WhiteBalance(vec3 color)
{
    // Warmer moves red up and blue down; a positive tint moves toward magenta.
    vec3 shift = vec3(_Temperature * 0.1 + _Tint * 0.05, -_Tint * 0.1, -_Temperature * 0.1 + _Tint * 0.05);
    return color * (1.0 + shift);
}

void main()
{
    vec3 color = texture(_MainTex, v_Uv).rgb;
    float band = clamp((v_Uv.y - _fGradualStart) / max(_fGradualEnd - _fGradualStart, 1e-4), 0.0, 1.0);
    color = mix(color, _GradualColor.rgb, pow(band, max(_fGradualExp, 1e-3)) * _GradualColor.a);

    float luma = dot(color, vec3(0.299, 0.587, 0.114));
    color *= _vColorAdjustParam.x;
    color = mix(vec3(luma * _vColorAdjustParam.x), color, _vColorAdjustParam.y);
    color = (color - 0.5) * (1.0 + _vColorAdjustParam.z) + 0.5;

    vec2 away = (v_Uv - 0.5) * 2.0 / max(_VignetteOffest.xy, vec2(1e-3));
    float vignette = clamp(dot(away, away) * 0.25, 0.0, 1.0);
    vignette = pow(vignette, 1.5) * _VignetteIntensity.x * _VignetteIntensity.y * _VignetteColor.a;
    color = mix(color, _VignetteColor.rgb, clamp(vignette, 0.0, 1.0));

    color = mix(color, vec3(dot(color, vec3(0.299, 0.587, 0.114))), clamp(_GrayLerp, 0.0, 1.0));
    o_Color = vec4(clamp(WhiteBalance(color), 0.0, 1.0), 1.0);
}
#endif
