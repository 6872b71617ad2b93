// Light added to the picture: sparks and glows.
#pragma shader "Engine/Additive"
#pragma queue Transparent
#pragma tag RenderType Transparent
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

#pragma pass
#pragma blend SrcAlpha One Zero One
#pragma depth-write off
#pragma cull off
#define FADE_IN_FOG
#include "engine/UnlitSurface.glsl"
