// Both stages of "City/Surface", for each of its levels: VERTEX_LIT is its lowest, which works out the local lights'
// light at the vertices, and drops the shadows, as that level has none.

#define FACETED
#include "engine/Albedo.glsl"
// The kit's models have one set of texture coordinates, which serves for the lightmap.
#define a_Uv1 a_Uv0
#include "engine/Lighting.glsl"
#include "effects/EnvironmentLight.glsl"
#include "effects/DynamicShadow.glsl"
#include "weather/CityWeather.glsl"

// A face takes one normal, so without a lightmap, a local light or rain and snow, which vary across it, its light is
// the same all over: the vertex stage works it out once for the face, with the face's two colours, and each pixel only
// blends them by its shade and mixes in the fog. That is most of the city's pixels at the middle quality. The sun's
// shadow varies only how much of the sun's own light arrives, so a face that takes it keeps that part apart, and each
// pixel scales it by the shadow test: the upper qualities cast shadows over the whole town.
// With the keyword LEVEL_GROUND a face takes the sun as level ground does, whatever its slope: the ground's colours
// shade its slopes already, and so does its lightmap, which the lowest quality reads only where a shadow lies on it.
// Lit by vertex, the local lights come from the corners too. The lightmap is still read at each pixel: its shadows are
// finer than the land's faces, and a texture read costs more in the vertex stage, which the software driver runs on the
// thread that draws, than in the fragment stage, which it spreads over all the others.
#if !defined(SHADOWS) && !defined(WV_DYNAMIC_SHADOW) && !defined(_EnableRain) && !defined(_EnableSnow)
#if !defined(CUTOUT) && (defined(VERTEX_LIT) || !defined(LIGHTMAP) && !defined(LOCAL_LIGHTS))
#define FACE_LIGHT
#endif
#elif !defined(WV_DYNAMIC_SHADOW) && !defined(_EnableRain) && !defined(_EnableSnow)
#if !defined(CUTOUT) && !defined(LIGHTMAP) && !defined(LOCAL_LIGHTS)
#define FACE_LIGHT
#define SHADOWED_FACE
#endif
#endif
#ifdef FACE_LIGHT
FLAT VARYING vec3 v_Lit;       // the face's colour in its light, night's tint included
FLAT VARYING vec3 v_ShadeLit;  // _ShadeColor in the same light
#ifdef SHADOWED_FACE
FLAT VARYING vec3 v_Sunlit;      // what the main light adds to the face's colour where it arrives
FLAT VARYING vec3 v_ShadeSunlit; // and to _ShadeColor
#endif
#ifdef VERTEX_LIT
// At the corners, in the eye depth's part of v_SmoothParts (engine/Common.glsl), which the fragment stage does not
// read here: so the lightmapped ground reads four inputs, not five.
#define v_FogVisibility v_SmoothParts.x
#endif
#ifdef LIGHTMAP
VARYING vec3 v_Glow;           // the local lights and the glow, between the corners
#endif
#endif

#ifdef PLACED
// The same point of _BakedLight all over an instance. It is read per fragment rather than per vertex: a texture read
// is dear in the vertex stage, and the placed models have many vertices for the few pixels that each covers.
FLAT VARYING vec2 v_BakedUv;
#endif

// What a tapped building's glow adds to its light for each unit of _GlowIntensity: warm, and little enough that the
// palest walls at a building's full glow stay short of white also where the top quality's bloom adds to them.
const vec3 kGlowLight = vec3(0.06, 0.05, 0.025);

#ifdef VERTEX
PER_INSTANCE float _GlowIntensity;
#ifdef PLACED
PER_INSTANCE vec4 uvTilingOffset;
#endif

#ifdef FACE_LIGHT
uniform vec4 _ShadeColor;

// As the fragment stage below works it out for a face that nothing darkens.
void PassFaceLight(vec3 position, vec3 normal)
{
    normal = normalize(normal);
    vec3 glow = _GlowIntensity * kGlowLight + LocalLightAt(position, normal);
#ifdef LIGHTMAP
    // The colours stay the face's, and the local lights run between its corners.
    vec3 light = vec3(1.0);
    v_Glow = glow;
#elif defined(SHADOWED_FACE)
    vec3 light = u_Ambient.rgb + glow + EnvironmentAmbient(normal) - u_Ambient.rgb;
    vec3 sun = u_LightColor.rgb * max(dot(normal, u_LightDirection.xyz), 0.0) * CityNightTint();
    v_Sunlit = v_Tint.rgb * sun;
    v_ShadeSunlit = _ShadeColor.rgb * sun;
#elif defined(LEVEL_GROUND)
    // What the lightmap holds where no shadow lies: the ambient, and the sun on level ground.
    vec3 light = u_Ambient.rgb + u_LightColor.rgb * max(u_LightDirection.y, 0.0) + glow;
#else
    vec3 light = u_Ambient.rgb + u_LightColor.rgb * max(dot(normal, u_LightDirection.xyz), 0.0) + glow +
                 EnvironmentAmbient(normal) - u_Ambient.rgb;
#endif
    light *= CityNightTint();
    v_Lit = v_Tint.rgb * light;
    v_ShadeLit = _ShadeColor.rgb * light;
#ifdef VERTEX_LIT
    v_FogVisibility = FogVisibility(v_EyeDepth);
#endif
}
#endif

void main()
{
    PassAlbedo();
#ifdef PLACED
    v_BakedUv = ScaleOffset(a_Uv0.xy, uvTilingOffset);
#endif
    // The surface is opaque, so the tint's alpha carries the glow.
    v_Tint.a = _GlowIntensity;
    vec3 position = ObjectToWorld(a_Position);
    vec3 normal = ObjectToWorldNormal(a_Normal);
    gl_Position = PassSurface(position, normal);
#ifdef FACE_LIGHT
    PassFaceLight(position, normal);
#endif
}
#else
#ifdef PLACED
uniform sampler2D _BakedLight;
#endif

float PlacedLight()
{
#ifdef PLACED
    return 0.6 + 0.8 * textureLod(_BakedLight, v_BakedUv, 0.0).g;
#else
    return 1.0;
#endif
}

#ifdef FACE_LIGHT
void main()
{
#ifdef SHADOWED_FACE
    vec3 color = (mix(v_Lit, v_ShadeLit, v_Shade) + mix(v_Sunlit, v_ShadeSunlit, v_Shade) * MainLightVisibility()) *
                 PlacedLight();
#else
    vec3 color = mix(v_Lit, v_ShadeLit, v_Shade) * PlacedLight();
#endif
#ifdef LIGHTMAP
    color *= texture(u_Lightmap, v_LightmapUv).rgb * 2.0 + v_Glow;
#endif
#ifdef HAS_MAIN_TEXTURE
    color *= texture(_MainTex, v_Uv).rgb;
#endif
#ifdef FOG
    // The same for the whole draw, so it is no varying: the software driver spends more of the drawing thread on
    // each varying of every triangle than the pixels spend on these few multiplications.
    vec3 fogTinted = u_FogColor.rgb * CityNightTint();
#endif
#if defined(FOG) && defined(VERTEX_LIT)
    color = mix(fogTinted, color, v_FogVisibility);
#elif defined(FOG)
    color = mix(fogTinted, color, FogVisibility(v_EyeDepth));
#endif
    o_Color = vec4(color, 1.0);
}
#else
void main()
{
    vec3 albedo = Albedo().rgb * PlacedLight();
    vec3 normal = SurfaceNormal();
    float visibility = MainLightVisibility() * DynamicShadowVisibility(v_WorldPosition);
    vec3 light = SurfaceLight(normal, visibility) + v_Tint.a * kGlowLight;
#ifndef LIGHTMAP
    light += EnvironmentAmbient(normal) - u_Ambient.rgb;
#endif
    o_Color = vec4(CityWeather(SurfaceFog(albedo * light), v_WorldPosition, normal), 1.0);
}
#endif
#endif
