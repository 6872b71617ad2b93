// Screen-space subsurface scattering of skin, drawn by a command list on a screen quad: pass 0 blurs "_MainTex"
// across and pass 1 along the screen with the kernel "_Kernel" (weights per channel in rgb, offset in w). The blur
// narrows with the skin's distance and stays on the surface it started from.
#pragma shader "Hidden/ZebSkinPostEffect"

uniform vec4 _Kernel[25];
uniform float _SSSScale;
uniform float _SceneDepth;

#include "engine/Common.glsl"
VARYING vec2 v_Uv;

#ifdef VERTEX
void ScreenQuad()
{
    // The quad already spans the screen; its stored texture coordinates run downwards, so the position serves.
    v_Uv = a_Position.xy * 0.5 + 0.5;
    gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
#else
uniform sampler2D _MainTex;
uniform vec4 _MainTex_Size;
uniform sampler2D _CameraDepthTexture;

vec4 Scatter(vec2 direction)
{
    vec3 centre = texture(_MainTex, v_Uv).rgb;
    float depth = EyeDepthOfSample(texture(_CameraDepthTexture, v_Uv).r);
    vec2 width = direction * _MainTex_Size.xy * (_SSSScale * 40.0 / max(_SceneDepth, 0.05));
    vec3 sum = centre * _Kernel[0].rgb;
    for (int i = 1; i < 25; ++i) {
        vec2 uv = v_Uv + width * _Kernel[i].w;
        vec3 color = texture(_MainTex, uv).rgb;
        float there = EyeDepthOfSample(texture(_CameraDepthTexture, uv).r);
        // A sample on another surface counts as the centre.
        color = mix(color, centre, clamp(abs(there - depth) * 4.0, 0.0, 1.0));
        sum += color * _Kernel[i].rgb;
    }
    return vec4(sum, 1.0);
}
#endif

#pragma pass Across
#pragma depth-test Always
#pragma depth-write off
#pragma cull off
#ifdef VERTEX
void main() { ScreenQuad(); }
#else
void main() { o_Color = Scatter(vec2(1.0, 0.0)); }
#endif

#pragma pass Along
#pragma depth-test Always
#pragma depth-write off
#pragma cull off
#ifdef VERTEX
void main() { ScreenQuad(); }
#else
void main() { o_Color = Scatter(vec2(0.0, 1.0)); }
#endif
