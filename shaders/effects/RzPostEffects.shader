// The main camera's uber effect: a thresholded bloom chain, an overlay texture and a depth-of-field blend, finished
// in one composite pass, which under "_GRADE" also grades the picture as ImageEffect/AfterEffect would next.
// Passes: 0 bloom prefilter, 1 composite, 2 depth-of-field blur, 3 bloom blur.
#pragma shader "ImageEffect/RzPostEffects"
#pragma property _BloomTex texture black
#pragma property _BlurTex texture black
#pragma property _Overlay texture grey

uniform vec4 _BloomParams; // sample offset in texels, step, threshold, intensity
uniform vec4 _BloomColor;

// The greatest half-width of the soft edge of the bloom's threshold, in brightness.
const float kBloomKnee = 0.05;

#pragma pass Prefilter
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
void main()
{
    vec2 offset = _MainTex_Size.xy * max(_BloomParams.x, 0.5);
    vec3 sum = texture(_MainTex, v_Uv + vec2(-offset.x, -offset.y)).rgb;
    sum += texture(_MainTex, v_Uv + vec2(offset.x, -offset.y)).rgb;
    sum += texture(_MainTex, v_Uv + vec2(-offset.x, offset.y)).rgb;
    sum += texture(_MainTex, v_Uv + vec2(offset.x, offset.y)).rgb;
    vec3 color = sum * 0.25;
    // Only what is brighter than the threshold glows, softly at its edge. The edge is narrow: one half the threshold
    // wide, it let every wall and field a little darker than the threshold glow, and the whole picture paled.
    float brightness = max(color.r, max(color.g, color.b));
    float knee = clamp(_BloomParams.z * 0.5, 1e-4, kBloomKnee);
    float soft = clamp(brightness - _BloomParams.z + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee);
    float weight = max(soft, brightness - _BloomParams.z) / max(brightness, 1e-4);
    o_Color = vec4(color * weight * _BloomColor.rgb, 1.0);
}
#endif

#pragma pass Composite
#include "engine/Common.glsl"
#ifdef _GRADE
#include "effects/Grading.glsl"
#endif

VARYING vec2 v_Uv;

#ifdef VERTEX
void main()
{
    v_Uv = a_Position.xy * 0.5 + 0.5;
    gl_Position = vec4(a_Position.xy, 0.0, 1.0);
#ifdef _GRADE
    PassGrading(v_Uv);
#endif
}
#else
uniform sampler2D _MainTex;
uniform vec4 _PictureOrigin; // where the destination's viewport starts, in pixels
uniform sampler2D _BloomTex;
uniform sampler2D _BlurTex;
uniform sampler2D _Overlay;
uniform sampler2D _CameraDepthTexture;
uniform vec4 _UV_Transform;
uniform float _OverLayIntensity;
uniform float _focalDistance;
uniform float _nearBlurScale;
uniform float _farBlurScale;

void main()
{
#ifdef _PICTURE_AT_SIZE
    // The picture has the destination's size: each pixel is its own texel, which a filtered read would only weigh.
    // It is found from the pixel's place, as the coordinates interpolated over the screen miss by a pixel here and
    // there on a wide one.
    vec3 color = texelFetch(_MainTex, ivec2(gl_FragCoord.xy - _PictureOrigin.xy), 0).rgb;
#else
    vec3 color = texture(_MainTex, v_Uv).rgb;
#endif
#ifdef _ENABLE_DOF
    float near = u_CameraClip.x, far = u_CameraClip.y;
    float depth01 = (EyeDepthOfSample(texture(_CameraDepthTexture, v_Uv).r) - near) / (far - near);
    float away = depth01 - _focalDistance;
    float blur = away < 0.0 ? -away * _nearBlurScale : away * _farBlurScale;
    color = mix(color, texture(_BlurTex, v_Uv).rgb, clamp(blur * 8.0, 0.0, 1.0));
#endif
    color += texture(_BloomTex, v_Uv).rgb * _BloomParams.w;
#ifdef _OVERLAYER
    vec2 overlayUv = mat2(_UV_Transform.x, _UV_Transform.y, _UV_Transform.z, _UV_Transform.w) * v_Uv;
    vec3 overlay = texture(_Overlay, overlayUv).rgb;
    // An overlay blend: dark texels darken, light ones lighten, grey leaves the picture alone.
    vec3 blended = mix(2.0 * color * overlay, 1.0 - 2.0 * (1.0 - color) * (1.0 - overlay), step(0.5, color));
    color = mix(color, blended, _OverLayIntensity);
#endif
#ifdef _GRADE
    // The grading that would follow in a pass of its own, from the bytes that this pass would have left it.
    color = Grade(floor(clamp(color, 0.0, 1.0) * 255.0 + 0.5) / 255.0);
#endif
    o_Color = vec4(color, 1.0);
}
#endif

#pragma pass DofBlur
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
uniform vec4 _offsets;
void main()
{
    vec2 step = _offsets.xy * _MainTex_Size.xy;
    vec3 sum = texture(_MainTex, v_Uv).rgb * 0.2270270;
    sum += (texture(_MainTex, v_Uv + step * 1.3846154).rgb + texture(_MainTex, v_Uv - step * 1.3846154).rgb) * 0.3162162;
    sum += (texture(_MainTex, v_Uv + step * 3.2307692).rgb + texture(_MainTex, v_Uv - step * 3.2307692).rgb) * 0.0702703;
    o_Color = vec4(sum, 1.0);
}
#endif

#pragma pass BloomBlur
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
void main()
{
    vec2 offset = _MainTex_Size.xy * (_BloomParams.x * 0.5 + 0.5);
    vec3 sum = texture(_MainTex, v_Uv).rgb * 0.2;
    sum += texture(_MainTex, v_Uv + vec2(-offset.x, -offset.y)).rgb * 0.2;
    sum += texture(_MainTex, v_Uv + vec2(offset.x, -offset.y)).rgb * 0.2;
    sum += texture(_MainTex, v_Uv + vec2(-offset.x, offset.y)).rgb * 0.2;
    sum += texture(_MainTex, v_Uv + vec2(offset.x, offset.y)).rgb * 0.2;
    o_Color = vec4(sum, 1.0);
}
#endif
