// Text over the scene, with its thin strokes strengthened, since it is mostly seen from afar.
#pragma shader "Gui/Text BrighterTop"
#pragma queue Transparent
#pragma property _MainTex texture white

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma depth-write off
#pragma depth-test Always
#pragma cull off
#define BRIGHTER 1
#include "gui/Surface.glsl"
