// What a sprite renderer without a material draws with.
#pragma shader "Engine/Sprite"
#pragma queue Transparent
#pragma tag RenderType Transparent
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma depth-write off
#pragma cull off
#define NO_FOG
#include "engine/Albedo.glsl"

#ifdef WORLD_SPACE
// Particles and batched sprites are written in world space: the vertex stage spares the object's transform.
#ifdef VERTEX
void main()
{
    PassAlbedo();
    gl_Position = WorldToClip(a_Position);
}
#else
void main()
{
    o_Color = Albedo();
}
#endif

#else
#include "engine/UnlitSurface.glsl"
#endif
