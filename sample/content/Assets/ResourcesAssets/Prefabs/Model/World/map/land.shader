// The world map's ground and scenery. The map has no lighting record, so the light of its sky is a property.
// The scenery's material switches on FACETED, for the kit's faceted meshes.
#pragma shader "Sample/Land"
#pragma tag RenderType Opaque
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _ShadeColor color 0.102 0.118 0.18 1
#pragma property _Cutoff float 0.5
#pragma property _Sky color 0.46 0.48 0.54 1

#pragma pass
#include "engine/Albedo.glsl"
#include "engine/Lighting.glsl"

// A face takes one normal, so without a lightmap or local lights, which vary across it, its light is the same all
// over: the vertex stage works it out once for the face, and each pixel only scales the sun's part by the shadow test
// and takes the texture and the fog. The ground and the scenery are most of the map's pixels.
#if !defined(LIGHTMAP) && !defined(LOCAL_LIGHTS)
#define FACE_LIGHT
FLAT VARYING vec3 v_Lit;     // the face's colour in the sky's and the ambient light
FLAT VARYING vec3 v_Sunlit;  // what the sun adds to it where the sun arrives
#ifdef FACETED
FLAT VARYING vec3 v_ShadeLit;     // _ShadeColor in the same light
FLAT VARYING vec3 v_ShadeSunlit;  // and in the sun's
#endif
#endif

uniform vec4 _Sky;

#ifdef VERTEX

#if defined(FACE_LIGHT) && defined(FACETED)
uniform vec4 _ShadeColor;
#endif

void main()
{
    PassAlbedo();
    vec3 normal = ObjectToWorldNormal(a_Normal);
    gl_Position = PassSurface(ObjectToWorld(a_Position), normal);
#ifdef FACE_LIGHT
    // As the fragment stage below works it out from the face's normal.
    vec3 light = _Sky.rgb + u_Ambient.rgb;
    vec3 sun = u_LightColor.rgb * max(dot(normalize(normal), u_LightDirection.xyz), 0.0);
    v_Lit = v_Tint.rgb * light;
    v_Sunlit = v_Tint.rgb * sun;
#ifdef FACETED
    v_ShadeLit = _ShadeColor.rgb * light;
    v_ShadeSunlit = _ShadeColor.rgb * sun;
#endif
#endif
}

#else

#ifdef FACE_LIGHT
void main()
{
#ifdef FACETED
    vec3 color = mix(v_Lit, v_ShadeLit, v_Shade) + mix(v_Sunlit, v_ShadeSunlit, v_Shade) * MainLightVisibility();
#else
    vec3 color = v_Lit + v_Sunlit * MainLightVisibility();
#endif
    float alpha = v_Tint.a;
#ifdef HAS_MAIN_TEXTURE
    vec4 texel = texture(_MainTex, v_Uv);
    color *= texel.rgb;
    alpha *= texel.a;
#endif
#ifdef CUTOUT
    if (alpha < _Cutoff)
        discard;
#endif
    o_Color = vec4(SurfaceFog(color), 1.0);
}
#else
void main()
{
    o_Color = vec4(SurfaceFog(Albedo().rgb * (_Sky.rgb + SurfaceLight(SurfaceNormal()))), 1.0);
}
#endif

#endif
