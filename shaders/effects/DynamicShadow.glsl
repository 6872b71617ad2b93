// Receiving a dynamic shadow: how much of the main light reaches a world position, from 0 to 1. Include it after
// engine/Common.glsl. Without the keyword WV_DYNAMIC_SHADOW everything is lit.

#ifdef FRAGMENT
uniform sampler2D _SMTex2D;
uniform mat4 _W2SMatrix;
uniform vec4 _DynamicShadowParams; // blur offset in map units, exponent, factor per unit of depth, factor
uniform vec4 _ShadowData;          // 1 - shadow strength
uniform vec4 _ShadowBias;          // bias in clip depth

float DynamicShadowTap(vec2 uv, float receiver, float bias)
{
    vec4 texel = texture(_SMTex2D, uv);
    if (texel.a < 0.5 || texel.b > 0.5) return 1.0;
    float caster = texel.r + texel.g / 255.0;
    return clamp(exp(-_DynamicShadowParams.w * max(receiver - caster - bias, 0.0)), 0.0, 1.0);
}

float DynamicShadowVisibility(vec3 worldPosition)
{
#ifdef WV_DYNAMIC_SHADOW
    vec4 clip = _W2SMatrix * vec4(worldPosition, 1.0);
    vec3 map = clip.xyz / clip.w * 0.5 + 0.5;
    if (any(lessThan(map, vec3(0.0))) || any(greaterThan(map, vec3(1.0)))) return 1.0;
    float bias = max(abs(_ShadowBias.x) * 0.5, 0.002);
    float offset = _DynamicShadowParams.x * 0.5;
    float lit = DynamicShadowTap(map.xy + vec2(-offset, -offset), map.z, bias);
    lit += DynamicShadowTap(map.xy + vec2(offset, -offset), map.z, bias);
    lit += DynamicShadowTap(map.xy + vec2(-offset, offset), map.z, bias);
    lit += DynamicShadowTap(map.xy + vec2(offset, offset), map.z, bias);
    lit = pow(lit * 0.25, max(_DynamicShadowParams.y * 0.5, 1.0));
    return mix(lit, 1.0, _ShadowData.x);
#else
    return 1.0;
#endif
}
#endif
