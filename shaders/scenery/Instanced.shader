// Scenery drawn as instances under the scene's light, and in the city under its weather and time of day. An instance whose sphere lies wholly outside the view frustum
// is dropped in the vertex stage, since nothing culls the instances on the CPU.
#pragma shader "Scenery/Instanced"
#pragma tag RenderType Opaque
#pragma tag Batching Off
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _ShadeColor color 0.102 0.118 0.18 1

#pragma pass
#define FACETED
#include "engine/Albedo.glsl"
#include "engine/Lighting.glsl"
#include "weather/CityWeather.glsl"

#ifdef VERTEX
PER_INSTANCE vec4 _PositionArray;
PER_INSTANCE float _Radius;
uniform vec4 _PlaneNormal0;
uniform vec4 _PlaneNormal1;
uniform vec4 _PlaneNormal2;
uniform vec4 _PlaneNormal3;
uniform vec4 _PlaneNormal4;
uniform vec4 _PlaneNormal5;

bool OutsidePlane(vec4 plane, vec3 centre, float radius)
{
    // Planes that were never published are zero and keep everything.
    return dot(plane.xyz, centre) + plane.w < -radius;
}

bool OutsideView(vec3 centre, float radius)
{
    return OutsidePlane(_PlaneNormal0, centre, radius) || OutsidePlane(_PlaneNormal1, centre, radius) ||
           OutsidePlane(_PlaneNormal2, centre, radius) || OutsidePlane(_PlaneNormal3, centre, radius) ||
           OutsidePlane(_PlaneNormal4, centre, radius) || OutsidePlane(_PlaneNormal5, centre, radius);
}

void main()
{
    PassAlbedo();
    gl_Position = PassSurface(ObjectToWorld(a_Position), ObjectToWorldNormal(a_Normal));
    // Behind the far plane in clip space, so every triangle of a culled instance is clipped away.
    if (OutsideView(_PositionArray.xyz, _Radius)) gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
}
#else
void main()
{
    vec4 albedo = Albedo();
    vec3 normal = SurfaceNormal();
    vec3 color = SurfaceFog(albedo.rgb * SurfaceLight(normal, MainLightVisibility()));
    o_Color = vec4(CityWeather(color, v_WorldPosition, normal), albedo.a);
}
#endif
