// A shown character's skin. Lit like any surface; with "_RunSPFull" it is the second draw of the scattering, which
// takes the blurred picture of "_GrapMainTex" where the skin stands.
#pragma shader "Character/Skin"
#pragma tag RenderType Opaque
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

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
#ifdef _RunSPFull
uniform sampler2D _GrapMainTex;
#endif
void main()
{
#ifdef _RunSPFull
    o_Color = vec4(texture(_GrapMainTex, ViewportUv()).rgb, 1.0);
#else
    o_Color = vec4(SurfaceFog(Albedo().rgb * SurfaceLight(SurfaceNormal())), 1.0);
#endif
}
#endif
