// Both stages of the unlit shaders.

#include "engine/Albedo.glsl"

#ifdef FOG
VARYING float v_Depth;
#endif

#ifdef VERTEX

void main()
{
    vec3 position = ObjectToWorld(a_Position);
    PassAlbedo();
#ifdef FOG
    v_Depth = EyeDepth(position);
#endif
    gl_Position = WorldToClip(position);
}

#else

void main()
{
    o_Color = Albedo();
#if defined(FOG) && defined(FADE_IN_FOG)
    o_Color.a *= FogVisibility(v_Depth);
#elif defined(FOG) && !defined(NO_FOG)
    o_Color.rgb = ApplyFog(o_Color.rgb, v_Depth);
#endif
}

#endif
