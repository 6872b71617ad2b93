// The city's lit surface, which can glow. The keyword PLACED shades each instance by its own texel of _BakedLight.
// It takes the dynamic shadow of a shown figure, the ambient light that a scene publishes, and the time of day and
// weather of the city.
#pragma shader "City/Surface"
#pragma tag RenderType Opaque
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _ShadeColor color 0.102 0.118 0.18 1
#pragma property _BakedLight texture grey
#pragma property _GlowIntensity float 0

#pragma pass
#define FACETED
#include "engine/Albedo.glsl"
// The kit's models have one set of texture coordinates, which serves for the lightmap.
#define a_Uv1 a_Uv0
#include "engine/Lighting.glsl"
#include "effects/EnvironmentLight.glsl"
#include "effects/DynamicShadow.glsl"
#include "weather/CityWeather.glsl"

#ifdef PLACED
// The same point of _BakedLight all over an instance. It is read per fragment rather than per vertex: a texture read
// is dear in the vertex stage, and the placed models have many vertices for the few pixels that each covers.
FLAT VARYING vec2 v_BakedUv;
#endif

#ifdef VERTEX
PER_INSTANCE float _GlowIntensity;
#ifdef PLACED
PER_INSTANCE vec4 uvTilingOffset;
#endif

void main()
{
    PassAlbedo();
#ifdef PLACED
    v_BakedUv = ScaleOffset(a_Uv0.xy, uvTilingOffset);
#endif
    // The surface is opaque, so the tint's alpha carries the glow.
    v_Tint.a = _GlowIntensity;
    gl_Position = PassSurface(ObjectToWorld(a_Position), ObjectToWorldNormal(a_Normal));
}
#else
#ifdef PLACED
uniform sampler2D _BakedLight;
#endif

void main()
{
    vec3 albedo = Albedo().rgb;
#ifdef PLACED
    albedo *= 0.6 + 0.8 * textureLod(_BakedLight, v_BakedUv, 0.0).g;
#endif
    vec3 normal = SurfaceNormal();
    float visibility = MainLightVisibility() * DynamicShadowVisibility(v_WorldPosition);
    vec3 light = SurfaceLight(normal, visibility) + v_Tint.a * vec3(0.17, 0.14, 0.07);
#ifndef LIGHTMAP
    light += EnvironmentAmbient(normal) - u_Ambient.rgb;
#endif
    o_Color = vec4(CityWeather(SurfaceFog(albedo * light), v_WorldPosition, normal), 1.0);
}
#endif
