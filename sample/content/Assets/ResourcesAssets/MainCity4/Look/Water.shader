// A river, with glints that drift downstream. At the upper qualities it mirrors the town: "_MirrorTex" holds the
// scene reflected about the water, drawn from this camera's point of view, so it is read at this pixel's place on
// the screen, shaken a little by the waves. The lowest quality shows the river still, in its own colour.
#pragma shader "City/Water"
#pragma tag RenderType Opaque
#pragma property _Color color 0.27 0.6 0.76 1
#pragma property _MirrorTex texture black
#pragma property _MMirrorColor color 0.6156863 0.7058824 1.2611111 1

#pragma lod 1000
#pragma pass
#include "engine/Lighting.glsl"
#include "weather/CityWeather.glsl"

#ifdef VERTEX
void main()
{
    gl_Position = PassSurface(ObjectToWorld(a_Position), vec3(0.0, 1.0, 0.0));
}
#else
uniform vec4 _Color;
uniform sampler2D _MirrorTex;
uniform vec4 _MirrorTex_Size;
uniform vec4 _MMirrorColor;

void main()
{
    vec2 at = v_WorldPosition.xz;
    float wave = sin(at.x * 1.5 + sin(at.y * 0.31) * 2.0) * sin(at.y * 0.55 - u_Time.x * 1.2 + at.x * 0.4);
    vec3 color = _Color.rgb + wave * 0.015;
    // Without a mirror the sampler reads the 1x1 default.
    if (_MirrorTex_Size.z > 1.0) {
        vec3 mirrored = texture(_MirrorTex, ViewportUv() + vec2(wave * 0.004, wave * 0.008)).rgb;
        // Grazing views mirror more; the clear colour is sky, which the river's own blue stands for.
        float facing = abs(normalize(ToCamera()).y);
        float strength = mix(0.75, 0.35, facing);
        vec3 sky = clamp(_MMirrorColor.rgb, 0.0, 1.0);
        float isSky = step(length(mirrored - sky), 0.02);
        color = mix(color, mirrored * vec3(0.8, 0.9, 1.0), strength * (1.0 - isSky));
    }
    color += smoothstep(0.85, 0.97, wave) * 0.14;
    o_Color = vec4(CityWeather(SurfaceFog(color), v_WorldPosition, vec3(0.0, 1.0, 0.0)), 1.0);
}
#endif

#pragma lod 300
#pragma pass
#include "engine/Lighting.glsl"
#include "weather/CityWeather.glsl"

#ifdef VERTEX
void main()
{
    gl_Position = PassSurface(ObjectToWorld(a_Position), vec3(0.0, 1.0, 0.0));
}
#else
uniform vec4 _Color;

void main()
{
    o_Color = vec4(CityWeather(SurfaceFog(_Color.rgb), v_WorldPosition, vec3(0.0, 1.0, 0.0)), 1.0);
}
#endif
