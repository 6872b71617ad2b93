// A video's picture over the screen, with black where it doesn't reach.
#pragma shader "Engine/Video"

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha
#include "engine/Fullscreen.glsl"

#ifdef FRAGMENT
uniform vec4 _View; // the screen's width and height in pictures, unused, alpha

void main()
{
    vec2 fromCentre = (v_Uv - 0.5) * _View.xy;
    float inside = step(max(abs(fromCentre.x), abs(fromCentre.y)), 0.5);
    o_Color = vec4(texture(_MainTex, fromCentre + 0.5).rgb * inside, _View.w);
}
#endif
