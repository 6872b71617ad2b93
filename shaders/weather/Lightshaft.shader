// One of the world map's light shafts over the screen: a soft ray, brightest at its source (the top of the texture's
// v) and along its middle, that breathes a little. The sample draws it on a shape cut to where it can change a pixel, so
// a brighter one needs that shape made again. It screens what lies below, adding its light in the share that a channel
// still lacks of full: added outright, it took the sunlit grass to a flat pale lime at its core.
#pragma shader "Weather/Lightshaft"
#pragma queue Transparent
#pragma tag RenderType Transparent
#pragma property _Color color 1 0.93 0.78 0.3

#pragma pass
#pragma blend OneMinusDstColor One Zero One
#pragma depth-write off
#pragma depth-test Always
#pragma cull off
#include "engine/Common.glsl"

VARYING vec2 v_Uv;

#ifdef VERTEX
void main()
{
    v_Uv = a_Uv0.xy;
    gl_Position = WorldToClip(ObjectToWorld(a_Position));
}
#else
uniform vec4 _Color;

// v^1.4 within 0.0019, for a fraction of what pow() costs a pixel where there is no GPU.
float Falloff(float v)
{
    return v * (0.26386 + v * (1.49193 + v * (-1.23667 + 0.48276 * v)));
}

void main()
{
    float across = 1.0 - abs(v_Uv.x * 2.0 - 1.0);
    float along = clamp(v_Uv.y, 0.0, 1.0);
    float breath = 0.85 + 0.15 * sin(u_Time.x * 0.7 + v_Uv.x * 2.0);
    o_Color = vec4(_Color.rgb * (across * across * Falloff(along) * _Color.a * breath), 0.0);
}
#endif
