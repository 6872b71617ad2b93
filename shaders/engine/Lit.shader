// An opaque surface under the scene's light. Keywords: CUTOUT, SPECULAR, REFLECTION.
#pragma shader "Engine/Lit"
#pragma tag RenderType Opaque
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _Cutoff float 0.5
#pragma property _Emission color 0 0 0 0
#pragma property _Specular color 0.5 0.5 0.5 1
#pragma property _Shininess float 32
#pragma property _Reflectivity float 0.5

#pragma pass
#include "engine/LitSurface.glsl"
