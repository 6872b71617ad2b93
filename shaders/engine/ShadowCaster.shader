// Draws into the shadow map for every shader that has no shadow pass of its own and culls back faces: a closed
// surface shows the light its front faces first, and a one-sided one casts only from the side that is drawn.
#pragma shader "Engine/ShadowCaster"
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _Cutoff float 0.5

#pragma pass
#pragma casts-shadow
#pragma cull back
#pragma offset 1.5 2
#include "engine/ShadowCaster.glsl"
