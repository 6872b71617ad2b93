// Draws the casters of a dynamic shadow into its map: depth in red and green, alpha set and blue clear. Cleared texels
// (black) and a closed map (white) both lack that mark, so they read as lit.
#pragma shader "Durovid/RzShadowDepth"
#pragma tag RenderType Opaque

#pragma pass
#pragma cull off
#include "engine/Common.glsl"

#ifdef VERTEX
void main()
{
    gl_Position = ObjectToClip(a_Position);
}
#else
void main()
{
    float depth = clamp(gl_FragCoord.z, 0.0, 1.0) * 255.0;
    float high = floor(depth);
    o_Color = vec4(high / 255.0, fract(depth), 0.0, 1.0);
}
#endif
