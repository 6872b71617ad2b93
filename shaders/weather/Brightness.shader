// The world weather's tint over the whole screen, wherever its quad lies: multiplies the picture by the colour of
// "_TintColor". Its alpha only says whether the tint is shown at all, so that a storm's low alpha still darkens.
#pragma shader "Weather/Brightness"
#pragma queue Transparent+50
#pragma tag RenderType Transparent
#pragma property _TintColor color 1 1 1 1

#pragma pass
#pragma blend DstColor Zero
#pragma depth-write off
#pragma depth-test Always
#pragma cull off
#include "engine/Common.glsl"

#ifdef VERTEX
void main()
{
    // The unit quad's corners are the screen's.
    gl_Position = vec4(a_Position.xy * 2.0, 0.0, 1.0);
}
#else
uniform vec4 _TintColor;

void main()
{
    o_Color = vec4(_TintColor.rgb, 1.0);
}
#endif
