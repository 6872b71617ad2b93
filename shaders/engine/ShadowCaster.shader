// Draws into the shadow map for every shader that has no shadow pass of its own.
#pragma shader "Engine/ShadowCaster"
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _Cutoff float 0.5

#pragma pass
#pragma casts-shadow
#pragma cull off
#pragma offset 1.5 2
#include "engine/Albedo.glsl"

#ifdef VERTEX
void main()
{
    PassAlbedo();
    gl_Position = ObjectToClip(a_Position);
}
#else
void main()
{
#ifdef CUTOUT
    o_Color = Albedo();
#endif
}
#endif
