// "Engine/Unlit", two-sided and blended by its alpha.
#pragma shader "Engine/UnlitTransparent"
#pragma queue Transparent
#pragma tag RenderType Transparent
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma depth-write off
#pragma cull off
#include "engine/UnlitSurface.glsl"
