// Open water that freezes over towards the north. The waves are laid out in the world, since the sea itself travels
// with the camera.
#pragma shader "Sample/Sea"
#pragma tag RenderType Opaque
#pragma property _Color color 0 0 1 1
#pragma property _Crest color 1 1 1 1
#pragma property _Ice color 1 1 1 1
#pragma property _IceBlendPosMin float 0
#pragma property _IceBlendPosMax float -1

#pragma pass
#include "engine/Lighting.glsl"

#ifdef VERTEX

void main()
{
    gl_Position = PassSurface(ObjectToWorld(a_Position), ObjectToWorldNormal(a_Normal));
}

#else

uniform vec4 _Color;
uniform vec4 _Crest;
uniform vec4 _Ice;
uniform float _IceBlendPosMin;
uniform float _IceBlendPosMax;

void main()
{
    vec2 at = v_WorldPosition.xz;
    float swell = sin(at.y * 7.0 + 1.6 * sin(at.x * 2.3 + u_Time.x * 0.7) + u_Time.x);
    float gust = sin(at.x * 3.1 - at.y * 1.7 - u_Time.x * 0.5);
    vec3 water = mix(_Color.rgb, _Crest.rgb, 0.5 * smoothstep(0.8, 0.95, swell * gust));
    float frozen = smoothstep(_IceBlendPosMax, _IceBlendPosMin, at.y);
    o_Color = vec4(SurfaceFog(mix(water, _Ice.rgb, frozen)), 1.0);
}

#endif
