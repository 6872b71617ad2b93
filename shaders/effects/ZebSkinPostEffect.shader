// Screen-space subsurface scattering of skin, drawn by a command list on a screen quad: pass 0 blurs "_MainTex"
// across and pass 1 along the screen with the kernel "_Kernel" (weights per channel in rgb, offset in w). The blur
// narrows with the skin's distance and stays on the surface it started from. Only the skin reads the blurred picture, so
// quads are drawn only over "_ScatterAreas", the parts of the picture where the skin stands (viewport coordinates:
// least x and y, greatest x and y; one for each part of the body, a face and two hands, which the quad with that
// index in z covers), and the rest of the working picture is left as it was: with no GPU, fifty reads a pixel over the
// whole picture cost a show most of its frame, and over one box round a face and both hands still two thirds of it.
#pragma shader "Hidden/ZebSkinPostEffect"

uniform vec4 _Kernel[25];
uniform vec4 _ScatterAreas[4];
uniform float _SSSScale;
uniform float _SceneDepth;
uniform vec4 _MainTex_Size;

#include "engine/Common.glsl"
VARYING vec2 v_Uv;

// Texels of the picture for each unit of the kernel's offsets, whose farthest is 3: at the default scale a shown face
// softens by a few texels either side. A spread some thirteen times wider blurred it across its own size, smearing
// nose, mouth and the hair round them into one flat patch.
vec2 Spread()
{
    return _MainTex_Size.xy * (_SSSScale * 3.0 / max(_SceneDepth, 0.05));
}

#ifdef VERTEX
// Each quad spans the screen, and is drawn over its area, widened by `reach` viewport units on either side.
void ScreenQuad(vec2 reach)
{
    vec4 area = _ScatterAreas[int(a_Position.z + 0.5)];
    vec2 corner = a_Position.xy * 0.5 + 0.5;
    v_Uv = mix(clamp(area.xy - reach, 0.0, 1.0), clamp(area.zw + reach, 0.0, 1.0), corner);
    gl_Position = vec4(v_Uv * 2.0 - 1.0, 0.0, 1.0);
}
#else
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;

vec4 Scatter(vec2 direction)
{
    vec3 centre = texture(_MainTex, v_Uv).rgb;
    float depth = EyeDepthOfSample(texture(_CameraDepthTexture, v_Uv).r);
    vec2 width = direction * Spread();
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
// The blur along the screen that follows reads this one's picture up to the kernel's reach above and below the skin.
void main() { ScreenQuad(vec2(0.0, 3.0 * Spread().y)); }
#else
void main() { o_Color = Scatter(vec2(1.0, 0.0)); }
#endif

#pragma pass Along
#pragma depth-test Always
#pragma depth-write off
#pragma cull off
#ifdef VERTEX
void main() { ScreenQuad(vec2(0.0)); }
#else
void main() { o_Color = Scatter(vec2(0.0, 1.0)); }
#endif
