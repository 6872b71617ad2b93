// Blends the picture with the pictures before it, kept by the effect in "_AccumTex".
#pragma shader "ImageEffect/MotionBlur"
#pragma property _AccumTex texture black

#pragma pass
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
uniform sampler2D _AccumTex;
uniform float _BlurAmount;
void main()
{
    vec3 now = texture(_MainTex, v_Uv).rgb;
    o_Color = vec4(mix(now, texture(_AccumTex, v_Uv).rgb, _BlurAmount), 1.0);
}
#endif
