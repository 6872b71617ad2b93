// The river's prepared reflection, for the middle qualities, where the true mirror is off. Its model holds copies of
// what stands over the water; each vertex is turned upside down about the water's surface and then slid along the
// line of sight back onto that surface, so that it is drawn where its mirror image would be seen, at the water's own
// depth: the banks in front still hide it, and nothing below the water shows.
#pragma shader "City/WaterReflection"
#pragma queue Transparent
#pragma tag RenderType Transparent
#pragma property _Color color 0.42 0.62 0.74 0.34
#pragma property _WaterLevel float -1.1

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma depth-write off
#pragma cull off
#include "engine/Common.glsl"
#include "weather/CityWeather.glsl"

VARYING vec4 v_Tint;
VARYING vec3 v_OnWater;

#ifdef VERTEX
uniform float _WaterLevel;

void main()
{
    vec3 world = ObjectToWorld(a_Position);
    vec3 mirrored = vec3(world.x, 2.0 * _WaterLevel - world.y, world.z);
    vec3 eye = u_CameraPosition.xyz;
    // A hair above the water, so that the river itself does not hide it.
    float surface = _WaterLevel + 0.02;
    float along = (surface - mirrored.y) / max(eye.y - mirrored.y, 0.001);
    v_OnWater = mix(mirrored, eye, clamp(along, 0.0, 1.0));
    v_Tint = a_Color;
    gl_Position = WorldToClip(v_OnWater);
}
#else
uniform vec4 _Color;

void main()
{
    vec2 at = v_OnWater.xz;
    // The same ripples as the river's, so that the image wavers with it.
    float wave = sin(at.x * 1.5 + sin(at.y * 0.31) * 2.0) * sin(at.y * 0.55 - u_Time.x * 1.2 + at.x * 0.4);
    // Mostly the water's own colour, so that a mirrored tree reads as a tinge of green and not a dark shape.
    vec3 color = mix(v_Tint.rgb, _Color.rgb, 0.6) + wave * 0.03;
    // The night darkens it as it does the river beneath.
    color *= CityNightTint();
    o_Color = vec4(color, _Color.a * (0.85 + 0.15 * wave));
}
#endif
