// Light, shadow and fog for a surface. The vertex stage calls PassSurface(); the fragment stage multiplies its albedo
// by SurfaceLight() and ends with SurfaceFog(). Each interpolated value costs fill rate, so a variant passes only
// what it needs.

#include "engine/Common.glsl"

FLAT VARYING vec3 v_Normal;
// This and the lightmap's coordinates (under LIGHTMAP) are parts of v_SmoothParts (engine/Common.glsl).
#define v_EyeDepth v_SmoothParts.x
VARYING vec3 v_WorldPosition;
#ifdef SHADOWS
VARYING vec3 v_ShadowPosition;
#ifdef FACETED
// The lift off the surface along its normal, which is the face's: apart, so that the corners shared with other
// faces, which carry their normals, don't bend it.
FLAT VARYING vec3 v_ShadowLift;
#endif
#endif
#define v_LightmapUv v_SmoothParts.zw

// How many of the slots hold a light: the view's lights fill them from the first. The loop's length is known when the
// shader is compiled, since a software rasteriser works out every slot of a loop that counts to a uniform.
#if defined(LOCAL_LIGHTS_1)
#define LOCAL_LIGHT_COUNT 1
#elif defined(LOCAL_LIGHTS_2)
#define LOCAL_LIGHT_COUNT 2
#elif defined(LOCAL_LIGHTS_3)
#define LOCAL_LIGHT_COUNT 3
#else
#define LOCAL_LIGHT_COUNT 4
#endif

// The point and spot lights at a point of the world, in either stage.
vec3 LocalLightAt(vec3 position, vec3 normal)
{
    vec3 sum = vec3(0.0);
#ifdef LOCAL_LIGHTS
    for (int i = 0; i < LOCAL_LIGHT_COUNT; ++i) {
        vec3 toLight = u_LocalPositions[i].xyz - position;
        float squared = max(dot(toLight, toLight), 1e-6);
        vec3 direction = toLight * inversesqrt(squared);
        float falloff = max(1.0 - squared * u_LocalPositions[i].w, 0.0);
        float cone = dot(-direction, u_LocalDirections[i].xyz) * u_LocalColors[i].w + u_LocalDirections[i].w;
        sum += u_LocalColors[i].rgb * (falloff * falloff * clamp(cone, 0.0, 1.0) * max(dot(normal, direction), 0.0));
    }
#endif
    return sum;
}

#ifdef VERTEX

#ifdef LIGHTMAP
PER_INSTANCE vec4 u_LightmapScaleOffset;
#endif

// Takes the vertex in world space and gives its clip position.
vec4 PassSurface(vec3 position, vec3 normal)
{
    v_Normal = normal;
    v_EyeDepth = EyeDepth(position);
    v_WorldPosition = position;
#ifdef SHADOWS
    vec3 lift = normal * (u_ShadowParams.z * 1.5);
#ifdef FACETED
    v_ShadowLift = mat3(u_WorldToShadow) * lift;
    lift = vec3(0.0);
#endif
    vec3 lifted = position + lift + u_LightDirection.xyz * u_ShadowParams.w;
    v_ShadowPosition = (u_WorldToShadow * vec4(lifted, 1.0)).xyz;
#endif
#ifdef LIGHTMAP
    v_LightmapUv = ScaleOffset(a_Uv1.xy, u_LightmapScaleOffset);
#endif
    return WorldToClip(position);
}

#else

uniform highp sampler2DShadow u_ShadowMap;
uniform sampler2D u_Lightmap;
uniform samplerCube u_Reflection;

vec3 SurfaceNormal()
{
    return normalize(v_Normal);
}

// 1 where the main light arrives, less in its shadow.
float MainLightVisibility()
{
#ifdef SHADOWS
#ifdef FACETED
    vec3 position = v_ShadowPosition + v_ShadowLift;
#else
    vec3 position = v_ShadowPosition;
#endif
#ifdef SOFT_SHADOWS
    vec3 step = vec3(u_ShadowParams.y * 0.5, u_ShadowParams.y * 0.5, 0.0);
    float lit = 0.5 * (texture(u_ShadowMap, position + step) + texture(u_ShadowMap, position - step));
#else
    float lit = texture(u_ShadowMap, position);
#endif
    float fade = clamp(v_EyeDepth * u_ShadowFade.x + u_ShadowFade.y, 0.0, 1.0);
    return mix(1.0, lit, u_ShadowParams.x * fade);
#else
    return 1.0;
#endif
}

// The point and spot lights at the pixel.
vec3 LocalLight(vec3 normal)
{
    return LocalLightAt(v_WorldPosition, normal);
}

// All the diffuse light. A lightmap stands in for the ambient and the main light, and real-time shadows darken it
// as far as the ambient.
vec3 SurfaceLight(vec3 normal, float visibility)
{
#ifdef LIGHTMAP
    vec3 baked = texture(u_Lightmap, v_LightmapUv).rgb * 2.0;
    vec3 light = mix(min(baked, u_Ambient.rgb), baked, visibility);
#else
    vec3 light = u_Ambient.rgb + u_LightColor.rgb * (max(dot(normal, u_LightDirection.xyz), 0.0) * visibility);
#endif
    return light + LocalLight(normal);
}

vec3 SurfaceLight(vec3 normal)
{
    return SurfaceLight(normal, MainLightVisibility());
}

vec3 ToCamera()
{
    return normalize(u_CameraPosition.xyz - v_WorldPosition);
}

// The nearest reflection probe, mirrored in the surface.
vec3 SurfaceReflection(vec3 normal)
{
    return texture(u_Reflection, reflect(-ToCamera(), normal)).rgb * u_Ambient.w;
}

vec3 SurfaceFog(vec3 color)
{
    return ApplyFog(color, v_EyeDepth);
}

#endif
