// A plain blit.
#pragma shader "Engine/Copy"

#pragma pass
#include "engine/Fullscreen.glsl"

#ifdef FRAGMENT
void main()
{
    o_Color = texture(_MainTex, v_Uv);
}
#endif
