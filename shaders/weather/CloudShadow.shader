// Cloud shadows drifting over the map: soft noise scrolled by "_CloudFactor" (wind x, y, tiling x, y), darkening by
// "_ShadowFactor" where the clouds are, as strongly as the alpha of "_Color".
#pragma shader "Weather/CloudShadow"
#pragma queue Transparent+40
#pragma tag RenderType Transparent
#pragma property _Color color 0 0 0 0
#pragma property _ShadowFactor vector 0.4 0.4 0.4 1
#pragma property _CloudFactor vector 0.05 0.05 1 1

#pragma pass
#pragma blend DstColor Zero
#pragma depth-write off
#pragma cull off
#include "engine/Common.glsl"

VARYING vec2 v_Uv;

#ifdef VERTEX
void main()
{
    v_Uv = a_Uv0.xy;
    gl_Position = ObjectToClip(a_Position);
}
#else
uniform vec4 _Color;
uniform vec4 _ShadowFactor;
uniform vec4 _CloudFactor;

float Hash(vec2 at)
{
    return fract(sin(dot(at, vec2(127.1, 311.7))) * 43758.5453);
}

float Noise(vec2 at)
{
    vec2 cell = floor(at), inside = fract(at);
    vec2 blend = inside * inside * (3.0 - 2.0 * inside);
    return mix(mix(Hash(cell), Hash(cell + vec2(1.0, 0.0)), blend.x),
               mix(Hash(cell + vec2(0.0, 1.0)), Hash(cell + vec2(1.0, 1.0)), blend.x), blend.y);
}

void main()
{
    vec2 at = v_Uv * _CloudFactor.zw * 4.0 + u_Time.x * _CloudFactor.xy * 0.2;
    float clouds = Noise(at) * 0.55 + Noise(at * 2.1 + 3.7) * 0.3 + Noise(at * 4.3 + 9.1) * 0.15;
    float cover = smoothstep(0.45, 0.7, clouds) * _Color.a / 0.4;
    // Fade towards the rim, so the quad has no edge.
    vec2 centred = v_Uv * 2.0 - 1.0;
    cover *= 1.0 - smoothstep(0.7, 1.0, length(centred));
    o_Color = vec4(mix(vec3(1.0), vec3(1.0) - _ShadowFactor.rgb, clamp(cover, 0.0, 1.0)), 1.0);
}
#endif
