// The city's lit surface, which can glow. The keyword PLACED shades each instance by its own texel of _BakedLight.
// It takes the dynamic shadow of a shown figure, the ambient light that a scene publishes, and the time of day and
// weather of the city. The lowest quality lights it by vertex.
#pragma shader "City/Surface"
#pragma tag RenderType Opaque
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _ShadeColor color 0.102 0.118 0.18 1
#pragma property _BakedLight texture grey
#pragma property _GlowIntensity float 0

#pragma lod 1000
#pragma pass
#include "./Surface.glsl"

#pragma lod 300
#pragma pass
#define VERTEX_LIT
#include "./Surface.glsl"
