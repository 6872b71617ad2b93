// The pictures of a particle crowd. _EmissionColor lights them, so that mid grey leaves them as drawn, _MaskColor
// tints them towards a camp's colour by its alpha, and the city's night darkens them.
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
#include "engine/Albedo.glsl"
#include "weather/CityWeather.glsl"

#ifdef VERTEX
uniform vec4 _EmissionColor;
uniform vec4 _MaskColor;

void main()
{
    PassAlbedo();
    // Both scale the colour alike all over a sprite, so its corners take them and its pixels only read the picture.
    v_Tint.rgb *= 2.0 * _EmissionColor.rgb * mix(vec3(1.0), _MaskColor.rgb, _MaskColor.a);
    // The city's night darkens them with the town they stand in.
    v_Tint.rgb *= CityNightTint();
    gl_Position = WorldToClip(ObjectToWorld(a_Position));
}

#else

void main()
{
    o_Color = Albedo();
}

#endif
