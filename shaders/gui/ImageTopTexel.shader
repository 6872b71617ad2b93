// As "Gui/ImageTop", for batches that lay their texture's texels on the screen's pixels one to one: each pixel reads
// its own texel, which is what filtering returns there, at a fraction of the cost.
#pragma shader "Gui/ImageTopTexel"
#pragma queue Transparent
#pragma property _MainTex texture white

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma depth-write off
#pragma depth-test Always
#pragma cull off
#define BRIGHTER 0
#define TEXELS 1
#include "gui/Surface.glsl"
