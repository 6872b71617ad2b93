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

#ifdef VERTEX

void main()
{
    PassAlbedo();
    gl_Position = PassSurface(ObjectToWorld(a_Position), ObjectToWorldNormal(a_Normal));
}

#else

uniform vec4 _Sky;

void main()
{
    o_Color = vec4(SurfaceFog(Albedo().rgb * (_Sky.rgb + SurfaceLight(SurfaceNormal()))), 1.0);
}

#endif
