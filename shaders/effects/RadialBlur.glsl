// A blit's vertex stage and the steps of a radial blur toward the sun: "_SunPosition" in viewport coordinates,
// "_BlurRadius4" the step as a fraction of the way there.

#include "engine/Fullscreen.glsl"

uniform vec4 _SunPosition; // x, y, depth in front of the camera, radius of the shafts
uniform vec4 _BlurRadius4;

#ifdef FRAGMENT
vec4 RadialBlur(sampler2D source, vec2 uv)
{
    vec2 step = (_SunPosition.xy - uv) * _BlurRadius4.xy;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 6; ++i) {
        sum += texture(source, uv);
        uv += step;
    }
    return sum / 6.0;
}

// How much a texel lies within the shafts' reach of the sun, with the screen's aspect taken out. A sun behind the
// camera reaches nothing: its place on the screen is where it would stand seen through the camera's back.
float SunReach(vec2 uv)
{
    if (_SunPosition.z < 0.0) return 0.0;
    vec2 away = (_SunPosition.xy - uv) * vec2(_MainTex_Size.w * _MainTex_Size.x, 1.0);
    return clamp(_SunPosition.w - length(away), 0.0, 1.0);
}
#endif
