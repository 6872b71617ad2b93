// A quad of the city's scenery that plays like a particle: the cell of "_MainTex" that "_MainTex_ST" picks, in
// "_TintColor", blended by its alpha and seen from both sides, and darkened by the city's night.
#pragma shader "Scenery/CityParticle"
#pragma queue Transparent
#pragma tag RenderType Transparent
#pragma property _TintColor color 1 1 1 1
#pragma property _MainTex texture white

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma depth-write off
#pragma cull off
#include "engine/Common.glsl"
#include "weather/CityWeather.glsl"

VARYING vec2 v_Uv;

#ifdef VERTEX
uniform vec4 _MainTex_ST;

void main()
{
    v_Uv = ScaleOffset(a_Uv0.xy, _MainTex_ST);
    gl_Position = ObjectToClip(a_Position);
}
#else
uniform sampler2D _MainTex;
uniform vec4 _TintColor;

void main()
{
    o_Color = _TintColor * texture(_MainTex, v_Uv);
    o_Color.rgb *= CityNightTint();
}
#endif
