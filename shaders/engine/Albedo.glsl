// A surface's own colour: _MainTex, _Color (which may differ by instance) and the vertex colour.
// The vertex stage calls PassAlbedo(). The texture is sampled only while one is set.
// A faceted mesh's colour is its face's; how far each corner goes toward _ShadeColor comes in a_Uv2.x.

#include "engine/Common.glsl"

FLAT VARYING vec4 v_Tint;
#ifdef HAS_MAIN_TEXTURE
VARYING vec2 v_Uv;
#endif
// Under FACETED; a part of v_SmoothParts (engine/Common.glsl).
#define v_Shade v_SmoothParts.y

#ifdef VERTEX

PER_INSTANCE vec4 _Color;
uniform vec4 _MainTex_ST;

void PassAlbedo()
{
    v_Tint = a_Color * _Color;
#ifdef FACETED
    v_Shade = a_Uv2.x;
#endif
#ifdef HAS_MAIN_TEXTURE
    v_Uv = ScaleOffset(a_Uv0.xy, _MainTex_ST);
#endif
}

#else

uniform sampler2D _MainTex;
uniform float _Cutoff;
#ifdef FACETED
uniform vec4 _ShadeColor;
#endif

// With the keyword CUTOUT, discards what is fainter than _Cutoff.
vec4 Albedo()
{
    vec4 albedo = v_Tint;
#ifdef FACETED
    albedo.rgb = mix(albedo.rgb, _ShadeColor.rgb, v_Shade);
#endif
#ifdef HAS_MAIN_TEXTURE
    albedo *= texture(_MainTex, v_Uv);
#endif
#ifdef CUTOUT
    if (albedo.a < _Cutoff)
        discard;
#endif
    return albedo;
}

#endif
