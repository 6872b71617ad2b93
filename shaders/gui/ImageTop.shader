// Ignores depth. Everything on the screen is drawn with it.
#pragma shader "Gui/ImageTop"
#pragma queue Transparent
#pragma property _MainTex texture white

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma depth-write off
#pragma depth-test Always
#pragma cull off
#define BRIGHTER 0
#include "gui/Surface.glsl"
