// The same for surfaces that are drawn from both sides.
#pragma shader "Engine/ShadowCasterTwoSided"
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _Cutoff float 0.5

#pragma pass
#pragma casts-shadow
#pragma cull off
#pragma offset 1.5 2
#include "engine/ShadowCaster.glsl"
