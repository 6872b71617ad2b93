// Depth from the main light. Only cutout surfaces read more than the position.

#include "engine/Albedo.glsl"

#ifdef VERTEX
void main()
{
#ifdef CUTOUT
    PassAlbedo();
#endif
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
