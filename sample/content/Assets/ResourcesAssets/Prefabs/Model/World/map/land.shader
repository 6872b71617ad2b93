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
// The driver sets up every input of the fragment stage for each triangle, and a triangle costs more with the inputs
// (engine/Common.glsl), so the variants that the map draws read four at most: the rest ride in their parts.
#if !defined(LIGHTMAP) && !defined(LOCAL_LIGHTS)
#define FACE_LIGHT
#ifdef FACETED
// The face's colour, and in w how squarely it faces the sun. The scenery is many small triangles: its four lights (the
// face's colour and _ShadeColor, each in the sky's and the ambient light and in the sun's) are made at each pixel.
FLAT VARYING vec4 v_Face;
#else
// The face's colour in the sky's and the ambient light, and its alpha in w.
FLAT VARYING vec4 v_Lit;
FLAT VARYING vec3 v_Sunlit;  // what the sun adds to it where the sun arrives
// The texture's coordinates, in the lightmap's part of the smooth values, which is free without one.
#define v_FaceUv v_SmoothParts.zw
#endif
#endif

uniform vec4 _Sky;

#ifdef VERTEX

void main()
{
    PassAlbedo();
    vec3 normal = ObjectToWorldNormal(a_Normal);
    gl_Position = PassSurface(ObjectToWorld(a_Position), normal);
#ifdef FACE_LIGHT
    // As the fragment stage below works it out from the face's normal.
    float facing = max(dot(normalize(normal), u_LightDirection.xyz), 0.0);
#ifdef FACETED
    v_Face = vec4(v_Tint.rgb, facing);
#else
    v_Lit = vec4(v_Tint.rgb * (_Sky.rgb + u_Ambient.rgb), v_Tint.a);
    v_Sunlit = v_Tint.rgb * (u_LightColor.rgb * facing);
#ifdef HAS_MAIN_TEXTURE
    v_FaceUv = v_Uv;
#endif
#endif
#endif
}

#else

#ifdef FACE_LIGHT
// Each of the lights as the product rounds: u_CameraClip.w is always 0, and adding it keeps the compiler from taking
// a factor that two products share out of the mix of them, or from folding a product into the sum that follows, either
// of which rounds otherwise. So each face keeps its colour to the bit.
#define KEPT(x) ((x) + u_CameraClip.w)

void main()
{
#ifdef FACETED
    vec3 light = _Sky.rgb + u_Ambient.rgb;
    vec3 sun = u_LightColor.rgb * v_Face.w;
    vec3 lit = mix(KEPT(v_Face.rgb * light), KEPT(_ShadeColor.rgb * light), v_Shade);
    vec3 sunlit = mix(KEPT(v_Face.rgb * sun), KEPT(_ShadeColor.rgb * sun), v_Shade);
    vec3 color = lit + sunlit * MainLightVisibility();
    float alpha = v_Tint.a;
#else
    vec3 color = v_Lit.rgb + v_Sunlit * MainLightVisibility();
    float alpha = v_Lit.a;
#endif
#ifdef HAS_MAIN_TEXTURE
#ifdef FACETED
    vec4 texel = texture(_MainTex, v_Uv);
#else
    vec4 texel = texture(_MainTex, v_FaceUv);
#endif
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
