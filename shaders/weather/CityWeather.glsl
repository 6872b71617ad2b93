// The city's time of day and weather on a lit surface, from the globals that the city's weather controller publishes
// while the keyword WV_CITY_WEATHER is on: night darkens and blues the light, rain wets and ripples what faces up,
// snow whitens it. Include it after engine/Lighting.glsl. CityNightTint serves both stages, CityWeather the fragment
// stage only.

uniform float _DayNightValue;   // 1 full day, 0 full night
uniform float _LightmapStrScale;

// What the time of day multiplies every lit colour by, fog included.
vec3 CityNightTint()
{
#ifdef WV_CITY_WEATHER
    // Lightmaps hold the sun's light; by night only part of it remains, as moonlight.
    float night = 1.0 - clamp(_DayNightValue, 0.0, 1.0);
    return mix(vec3(1.0), vec3(0.16, 0.2, 0.38) * (0.6 + _LightmapStrScale), night);
#else
    return vec3(1.0);
#endif
}

#ifdef FRAGMENT
uniform vec4 _RainAnimateValues; // intensity, wet level, flood levels
uniform sampler2D _RippleNormal;
uniform float _SnowStr;
uniform vec4 _SnowColor;
uniform vec4 _SnowBackColor;
uniform float _SnowNoiseStr;
uniform float _SnowLine;

float WeatherHash(vec2 at)
{
    return fract(sin(dot(at, vec2(12.9898, 78.233))) * 43758.5453);
}

// `color` is the lit colour of a surface with this world position and normal.
vec3 CityWeather(vec3 color, vec3 position, vec3 normal)
{
#ifdef WV_CITY_WEATHER
    float day = clamp(_DayNightValue, 0.0, 1.0);
    color *= CityNightTint();
    float up = clamp(normal.y, 0.0, 1.0);
#ifdef _EnableRain
    float wet = clamp(_RainAnimateValues.y, 0.0, 1.0);
    color *= mix(1.0, 0.62, wet * (0.4 + 0.6 * up));
    vec4 rings = texture(_RippleNormal, position.xz * 0.1);
    vec3 ripple = rings.rgb * 2.0 - 1.0;
    // A map that was never made reads as clear, and the ground then lies flat.
    float glint = smoothstep(0.12, 0.45, length(ripple.xy)) * rings.a * wet * up * up;
    color += vec3(0.3, 0.33, 0.38) * glint * mix(0.25, 1.0, day);
#endif
#ifdef _EnableSnow
    float grain = WeatherHash(floor(position.xz * 3.0)) * _SnowNoiseStr * 4.0;
    float cover = smoothstep(0.35, 0.75, up + grain) * clamp(_SnowStr * 1.6, 0.0, 1.0);
    cover *= step(_SnowLine, position.y);
    vec3 snow = mix(_SnowBackColor.rgb, _SnowColor.rgb, up) * mix(0.35, 1.1, day);
    color = mix(color, snow, cover);
#endif
#endif
    return color;
}
#endif
