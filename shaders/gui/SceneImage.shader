// The scene's picture beneath the GUI. Whatever alpha the scene left in it is ignored.
#pragma shader "Mobile/RT/Opaque"
#pragma queue Transparent
#pragma property _MainTex texture white

#pragma pass
#pragma depth-write off
#pragma cull off
#define BRIGHTER 0
#include "gui/Surface.glsl"
