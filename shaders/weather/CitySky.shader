// The city's sky dome in its own colours, tinted by the time of day and the weather; by night with a moon where the
// sun/moon light shines from and a field of twinkling stars.
#pragma shader "City/Sky"
#pragma queue Background
#pragma tag RenderType Background
#pragma property _Color color 1 1 1 1

#include "engine/Common.glsl"

VARYING vec3 v_Color;
VARYING vec3 v_Direction;
FLAT VARYING vec4 v_Disc; // where the sun or moon stands, and the size of its disc, the same for every pixel

#ifdef VERTEX
uniform vec4 _SMPos;
uniform vec4 _SMSize;
uniform vec4 _SunMoonOffest; // degrees: turned about the vertical, then lowered

void main()
{
    v_Color = a_Color.rgb;
    vec3 world = ObjectToWorld(a_Position);
    v_Direction = world - u_CameraPosition.xyz;
    gl_Position = WorldToClip(world);
#if defined(WV_CITY_WEATHER) && !defined(NO_STARS)
    float yaw = radians(_SunMoonOffest.x), lower = radians(_SunMoonOffest.y);
    vec3 light = normalize(_SMPos.xyz + vec3(0.0, 0.0001, 0.0));
    vec3 turned = vec3(light.x * cos(yaw) + light.z * sin(yaw), light.y, light.z * cos(yaw) - light.x * sin(yaw));
    float height = clamp(asin(clamp(turned.y, -1.0, 1.0)) + lower, -1.5, 1.5);
    vec3 towards = normalize(vec3(normalize(turned.xz + vec2(0.0001)) * cos(height), sin(height)).xzy);
    v_Disc = vec4(towards, 0.015 * max(_SMSize.x, 1.0) / 4.0 + 0.02);
#else
    v_Disc = vec4(0.0);
#endif
}
#else
uniform vec4 _Color;
uniform vec4 _SkyTint;
uniform float _DayNightValue;
uniform vec4 _SMDiskColor;
uniform float _SMDiskIntensity;
uniform vec4 _StarColor;
uniform float _StarIntensity;
uniform mat4 _NoiseMatrix;

float Hash(vec3 at)
{
    return fract(sin(dot(at, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

void main()
{
    vec3 color = v_Color * _Color.rgb;
#ifdef WV_CITY_WEATHER
    vec3 direction = normalize(v_Direction);
    float day = clamp(_DayNightValue, 0.0, 1.0);
    vec3 nightSky = mix(vec3(0.02, 0.03, 0.09), vec3(0.07, 0.1, 0.22), clamp(direction.y * 0.5 + 0.5, 0.0, 1.0));
    color = mix(nightSky, color * mix(vec3(1.0), _SkyTint.rgb, 0.6), day);
#ifndef NO_STARS
    // Stars: a grid on the sphere of directions, each cell with one star that twinkles by the noise rotation. By full
    // day they add nothing, and the test is on a value that every pixel shares, so the driver skips them then.
    if (day < 1.0) {
        vec3 cell = floor(direction * 90.0);
        float star = step(0.97, Hash(cell));
        float twinkle = 0.5 + 0.5 * sin(dot(cell, (_NoiseMatrix * vec4(1.0, 2.0, 3.0, 0.0)).xyz) * 0.1);
        vec3 inCell = fract(direction * 90.0) - 0.5;
        float point = smoothstep(0.35, 0.0, length(inCell));
        // The city's camera looks down on it, so the sky it sees is a thin band just above the horizon: stars reach
        // down to the horizon, where the hills hide them.
        color += (_StarColor.rgb + 0.8) * star * point * (0.4 + 0.6 * twinkle) * max(_StarIntensity, 0.8) *
                 (1.0 - day) * smoothstep(-0.02, 0.01, direction.y);
    }
    // The disc of the sun by day or the moon by night, where the light comes from.
    vec3 towards = v_Disc.xyz;
    float size = v_Disc.w;
    float disc = smoothstep(size, size * 0.8, acos(clamp(dot(direction, towards), -1.0, 1.0)));
    float halo = pow(max(dot(direction, towards), 0.0), 64.0) * 0.35;
    color += _SMDiskColor.rgb * (disc + halo) * mix(1.4, 0.6, day) * max(_SMDiskIntensity, 0.3) * (1.0 - day * 0.7);
#endif
#endif
    o_Color = vec4(color, 1.0);
}
#endif

// The river's mirror, which only the upper qualities have, draws the sky before everything else: there the sky writes
// no depth, or it would hide what lies beyond it. At the lowest quality the sky writes its depth, so that while the
// camera stands still its triangles that the land hides wherever they would draw are left out.
#pragma lod 1000
#pragma pass
#pragma depth-write off

#pragma lod 300
#pragma pass
