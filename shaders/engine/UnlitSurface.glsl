// Both stages of the unlit shaders.

#include "engine/Albedo.glsl"

// Without fog's fade or colour, the depth is neither worked out nor passed on.
#if defined(FOG) && (defined(FADE_IN_FOG) || !defined(NO_FOG))
#define FOG_DEPTH
VARYING float v_Depth;
#endif

#ifdef VERTEX

void main()
{
#ifdef WORLD_SPACE
    // Particles and merged meshes are written in world space: the object's transform is left out.
    vec3 position = a_Position;
#else
    vec3 position = ObjectToWorld(a_Position);
#endif
    PassAlbedo();
#ifdef FOG_DEPTH
    v_Depth = EyeDepth(position);
#endif
    gl_Position = WorldToClip(position);
}

#else

void main()
{
    o_Color = Albedo();
#if defined(FOG_DEPTH) && defined(FADE_IN_FOG)
    o_Color.a *= FogVisibility(v_Depth);
#elif defined(FOG_DEPTH)
    o_Color.rgb = ApplyFog(o_Color.rgb, v_Depth);
#endif
}

#endif
