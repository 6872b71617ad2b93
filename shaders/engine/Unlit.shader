// An opaque surface in its own colour. Keywords: CUTOUT, NO_FOG.
#pragma shader "Engine/Unlit"
#pragma tag RenderType Opaque
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _Cutoff float 0.5

#pragma pass
#include "engine/UnlitSurface.glsl"
