// The ambient light that the scenes publish as nine spherical-harmonic coefficients, "_SH0" to "_SH8". While they are
// all zero, the engine's flat ambient colour serves. Their publisher switches on WV_SH_AMBIENT when they are not: a
// software rasteriser works out both sides of a branch, so the test alone would not spare the sum.

uniform vec4 _SH0;
uniform vec4 _SH1;
uniform vec4 _SH2;
uniform vec4 _SH3;
uniform vec4 _SH4;
uniform vec4 _SH5;
uniform vec4 _SH6;
uniform vec4 _SH7;
uniform vec4 _SH8;

vec3 EnvironmentAmbient(vec3 n)
{
#ifndef WV_SH_AMBIENT
    return u_Ambient.rgb;
#else
    if (dot(_SH0.rgb, _SH0.rgb) == 0.0) return u_Ambient.rgb;
    vec3 light = _SH0.rgb * 0.886227;
    light += (_SH1.rgb * n.y + _SH2.rgb * n.z + _SH3.rgb * n.x) * 1.023328;
    light += (_SH4.rgb * (n.x * n.y) + _SH5.rgb * (n.y * n.z) + _SH7.rgb * (n.x * n.z)) * 0.858086;
    light += _SH6.rgb * (0.247708 * (3.0 * n.z * n.z - 1.0)) + _SH8.rgb * (0.429043 * (n.x * n.x - n.y * n.y));
    return max(light, vec3(0.0));
#endif
}
