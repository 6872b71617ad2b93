// Both stages of the lit shaders.

#include "engine/Albedo.glsl"
#include "engine/Lighting.glsl"

#ifdef VERTEX

void main()
{
    PassAlbedo();
    gl_Position = PassSurface(ObjectToWorld(a_Position), ObjectToWorldNormal(a_Normal));
}

#else

uniform vec4 _Emission;
uniform vec4 _Specular;
uniform float _Shininess;
uniform float _Reflectivity;

void main()
{
    vec4 albedo = Albedo();
    vec3 normal = SurfaceNormal();
    float visibility = MainLightVisibility();
    vec3 color = albedo.rgb * SurfaceLight(normal, visibility) + _Emission.rgb;
#ifdef SPECULAR
    float facing = max(dot(normal, normalize(ToCamera() + u_LightDirection.xyz)), 0.0);
    color += _Specular.rgb * u_LightColor.rgb * (pow(facing, _Shininess) * visibility);
#endif
#ifdef REFLECTION
    color = mix(color, SurfaceReflection(normal), _Reflectivity);
#endif
    o_Color = vec4(SurfaceFog(color), albedo.a);
}

#endif
