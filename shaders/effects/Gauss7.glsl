// A blit's vertex stage and a seven-tap Gaussian along one direction, `step` apart, for the blur passes.

#include "engine/Fullscreen.glsl"

#ifdef FRAGMENT
vec4 Gauss7(sampler2D source, vec2 uv, vec2 step)
{
    vec3 sum = texture(source, uv).rgb * 0.4;
    sum += (texture(source, uv + step).rgb + texture(source, uv - step).rgb) * 0.15;
    sum += (texture(source, uv + step * 2.0).rgb + texture(source, uv - step * 2.0).rgb) * 0.1;
    sum += (texture(source, uv + step * 3.0).rgb + texture(source, uv - step * 3.0).rgb) * 0.05;
    return vec4(sum, 1.0);
}
#endif
