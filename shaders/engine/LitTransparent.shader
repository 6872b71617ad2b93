// "Engine/Lit", blended by its alpha.
#pragma shader "Engine/LitTransparent"
#pragma queue Transparent
#pragma tag RenderType Transparent
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _Emission color 0 0 0 0
#pragma property _Specular color 0.5 0.5 0.5 1
#pragma property _Shininess float 32
#pragma property _Reflectivity float 0.5

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma depth-write off
#include "engine/LitSurface.glsl"
