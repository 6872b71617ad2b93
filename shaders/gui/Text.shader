// Text in the world, hidden behind nearer things.
#pragma shader "Gui/Text"
#pragma queue Transparent
#pragma property _MainTex texture white

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma depth-write off
#pragma cull off
#define BRIGHTER 0
#include "gui/Surface.glsl"
