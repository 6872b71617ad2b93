// What every shader starts from: the camera's values, the vertex inputs and the object's transform.

#ifdef VERTEX
#define VARYING out
#else
#define VARYING in
#endif

// Marks a value that stays the same over a face. A shader of faceted meshes defines FACETED first: then such values
// come from each triangle's last vertex alone, and the faces round a corner can share its other vertices.
#ifdef FACETED
#define FLAT flat
#else
#define FLAT
#endif

// The software rasteriser sets up each input of a fragment stage as a whole vec4, however few of its components are
// read, and what a triangle costs the thread that draws rises with the inputs. So the library's smooth scalars and
// pairs share one: x the eye depth (Lighting.glsl), y the faceted shade (Albedo.glsl), zw the lightmap's
// coordinates (Lighting.glsl), each named by a #define where it belongs; a shader drawn without a lightmap may carry a
// pair of its own in zw. The parts are only carried, never combined, so each arrives as it would alone, and a variant
// that reads none of them has no such input.
VARYING vec4 v_SmoothParts;

// Matches Engine::Gpu::FrameUniforms.
layout(std140) uniform Frame {
    mat4 u_View;
    mat4 u_Projection;
    mat4 u_ViewProjection;
    mat4 u_WorldToShadow;
    vec4 u_CameraPosition;
    vec4 u_CameraClip;     // near, far, 1 if orthographic, 0
    vec4 u_ViewportRect;   // x, y, 1 / width, 1 / height, in pixels
    vec4 u_Time;           // scaled seconds, their step, unscaled seconds, 0; the seconds start again every 4096
    vec4 u_Ambient;        // colour, and the reflection probe's intensity
    vec4 u_LightDirection; // toward the main light
    vec4 u_LightColor;
    vec4 u_ShadowParams;   // strength, texel in the map, texel in the world, bias in the world
    vec4 u_ShadowFade;     // fade = distance * x + y
    vec4 u_FogColor;
    vec4 u_FogParams;      // visibility = (distance * x + y) * exp2(-distance * z - distance^2 * w)
    vec4 u_LocalPositions[4];  // position, 1 / range^2
    vec4 u_LocalColors[4];     // colour, cone scale
    vec4 u_LocalDirections[4]; // cone axis, cone offset
};

#ifdef VERTEX

// A pass's program and the one that finds which of its triangles show must place every corner alike: the driver may
// otherwise work the same sums out differently in two programs.
invariant gl_Position;

layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Tangent;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 a_Uv0;
layout(location = 5) in vec4 a_Uv1;
layout(location = 6) in vec4 a_Uv2;
layout(location = 7) in vec4 a_Uv3;

// A float or vec4 declared with this prefix takes one entry of its array for each instance.
#ifdef INSTANCING
#define PER_INSTANCE in
layout(location = 8) in mat3x4 i_ObjectRows;
#define OBJECT_ROWS i_ObjectRows
#else
#define PER_INSTANCE uniform
uniform mat3x4 u_ObjectRows;
#define OBJECT_ROWS u_ObjectRows
#endif

vec3 ObjectToWorld(vec3 position)
{
    return vec4(position, 1.0) * OBJECT_ROWS;
}

vec3 ObjectToWorldDirection(vec3 direction)
{
    return vec4(direction, 0.0) * OBJECT_ROWS;
}

// Right under uneven and negative scales too.
vec3 ObjectToWorldNormal(vec3 normal)
{
    vec3 x = OBJECT_ROWS[0].xyz, y = OBJECT_ROWS[1].xyz, z = OBJECT_ROWS[2].xyz;
    mat3 cofactors = mat3(cross(y, z), cross(z, x), cross(x, y));
    return normalize(normal * cofactors) * sign(dot(x, cofactors[0]));
}

vec4 WorldToClip(vec3 position)
{
    return u_ViewProjection * vec4(position, 1.0);
}

vec4 ObjectToClip(vec3 position)
{
    return WorldToClip(ObjectToWorld(position));
}

#else

#ifdef IN_PLACE
// An image effect drawn over its picture reads here the pixel where it draws.
layout(location = 0) inout vec4 o_Color;
#else
layout(location = 0) out vec4 o_Color;
#endif

// Where this fragment lies in the camera's viewport, from 0 to 1.
vec2 ViewportUv()
{
    return (gl_FragCoord.xy - u_ViewportRect.xy) * u_ViewportRect.zw;
}

#endif

vec2 ScaleOffset(vec2 uv, vec4 scaleOffset)
{
    return uv * scaleOffset.xy + scaleOffset.zw;
}

// The distance in front of the camera.
float EyeDepth(vec3 position)
{
    return -(u_View * vec4(position, 1.0)).z;
}

// The same from a sample of _CameraDepthTexture.
float EyeDepthOfSample(float depth)
{
    float near = u_CameraClip.x, far = u_CameraClip.y;
    return u_CameraClip.z > 0.5 ? mix(near, far, depth) : near * far / mix(far, near, depth);
}

// 1 in clear air, 0 in full fog.
float FogVisibility(float eyeDepth)
{
    float depth = max(eyeDepth, 0.0);
#ifdef FOG_LINEAR
    // The falloff is one: a software rasteriser would still work it out for every pixel.
    return clamp(depth * u_FogParams.x + u_FogParams.y, 0.0, 1.0);
#else
    return clamp(depth * u_FogParams.x + u_FogParams.y, 0.0, 1.0) *
           exp2(-depth * (u_FogParams.z + depth * u_FogParams.w));
#endif
}

vec3 ApplyFog(vec3 color, float eyeDepth)
{
#ifdef FOG
    return mix(u_FogColor.rgb, color, FogVisibility(eyeDepth));
#else
    return color;
#endif
}
