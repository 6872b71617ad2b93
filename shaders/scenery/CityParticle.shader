// A quad of the city's scenery that plays like a particle: the cell of "_MainTex" that "_MainTex_ST" picks, in
// "_TintColor", blended by its alpha and seen from both sides, hidden by the scene's fog and darkened by the city's
// night, fog included.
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

// The cell's coordinates in xy and the eye depth in z, as one input.
VARYING vec4 v_UvDepth;

#ifdef VERTEX
uniform vec4 _MainTex_ST;

void main()
{
    vec3 position = ObjectToWorld(a_Position);
    v_UvDepth = vec4(ScaleOffset(a_Uv0.xy, _MainTex_ST), 0.0, 0.0);
#ifdef FOG
    v_UvDepth.z = EyeDepth(position);
#endif
    gl_Position = WorldToClip(position);
}
#else
uniform sampler2D _MainTex;
uniform vec4 _TintColor;

void main()
{
    o_Color = _TintColor * texture(_MainTex, v_UvDepth.xy);
    o_Color.rgb = ApplyFog(o_Color.rgb, v_UvDepth.z) * CityNightTint();
}
#endif
