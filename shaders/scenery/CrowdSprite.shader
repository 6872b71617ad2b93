// The pictures of a particle crowd. _EmissionColor lights them, so that mid grey leaves them as drawn, _MaskColor
// tints them towards a camp's colour by its alpha, the scene's fog hides them as it hides the ground they stand on,
// and the city's night darkens them, fog included.
#pragma shader "Scenery/CrowdSprite"
#pragma queue Transparent
#pragma tag RenderType Transparent
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _EmissionColor color 0.5 0.5 0.5 1
#pragma property _MaskColor color 1 1 1 0

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma depth-write off
#pragma cull off
#include "engine/Common.glsl"
#include "weather/CityWeather.glsl"

FLAT VARYING vec4 v_Tint;
// The picture's coordinates in xy and the eye depth in z travel as one input, so that the fog costs a crowd's pixels
// no input more than the picture does.
VARYING vec4 v_UvDepth;

#ifdef VERTEX
PER_INSTANCE vec4 _Color;
uniform vec4 _MainTex_ST;
uniform vec4 _EmissionColor;
uniform vec4 _MaskColor;

void main()
{
    vec3 position = ObjectToWorld(a_Position);
    v_Tint = a_Color * _Color;
    // Both scale the colour alike all over a sprite, so its corners take them and its pixels only read the picture.
    v_Tint.rgb *= 2.0 * _EmissionColor.rgb * mix(vec3(1.0), _MaskColor.rgb, _MaskColor.a);
    // The city's night darkens them with the town they stand in.
    v_Tint.rgb *= CityNightTint();
    v_UvDepth = vec4(ScaleOffset(a_Uv0.xy, _MainTex_ST), 0.0, 0.0);
#ifdef FOG
    v_UvDepth.z = EyeDepth(position);
#endif
    gl_Position = WorldToClip(position);
}

#else
uniform sampler2D _MainTex;

void main()
{
    o_Color = v_Tint;
#ifdef HAS_MAIN_TEXTURE
    o_Color *= texture(_MainTex, v_UvDepth.xy);
#endif
#ifdef FOG
    // The tint holds the night already; the fog takes it as the ground's does.
    o_Color.rgb = mix(u_FogColor.rgb * CityNightTint(), o_Color.rgb, FogVisibility(v_UvDepth.z));
#endif
}

#endif
