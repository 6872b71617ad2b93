// The floor of a show stage: lit like any surface, and darkened also where the shown character's own shadow map
// holds it, so that the character stands in a soft shadow of its own at the qualities that draw one.
#pragma shader "Show/Floor"
#pragma tag RenderType Opaque
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

#pragma pass
#include "engine/Albedo.glsl"
#include "engine/Lighting.glsl"
#include "effects/DynamicShadow.glsl"

#ifdef VERTEX
void main()
{
    PassAlbedo();
    gl_Position = PassSurface(ObjectToWorld(a_Position), ObjectToWorldNormal(a_Normal));
}
#else
void main()
{
    vec4 albedo = Albedo();
    float visibility = MainLightVisibility() * DynamicShadowVisibility(v_WorldPosition);
    o_Color = vec4(SurfaceFog(albedo.rgb * SurfaceLight(SurfaceNormal(), visibility)), albedo.a);
}
#endif
