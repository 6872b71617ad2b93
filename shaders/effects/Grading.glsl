// The main camera's colour grading, all from global values: a colour that the picture fades to towards its top, a
// brightness-saturation-contrast adjustment, a vignette, a blend to grey and a white balance.
//
// The adjustment is affine in the colour and the grey blend and white balance are linear, so each commutes with a
// blend toward a fixed colour: the vertex stage folds all three into one matrix and carries the two fixed colours
// through it, and each pixel pays for one product and two blends. A full-screen pass calls PassGrading(uv) in its
// vertex stage and Grade(color) in its fragment stage.

VARYING vec2 v_Away;       // from the middle, in units of the vignette's reach
VARYING float v_Band;      // 0 at the gradient's start, 1 at its end
FLAT VARYING vec4 v_Red;   // the rows of the grading, with its offset
FLAT VARYING vec4 v_Green;
FLAT VARYING vec4 v_Blue;
FLAT VARYING vec4 v_Gradual;  // the gradient's colour as graded, and its strength
FLAT VARYING vec4 v_Vignette; // the vignette's colour as graded, and its strength

#ifdef VERTEX
uniform vec4 _GradualColor;
uniform float _fGradualStart;
uniform float _fGradualEnd;
uniform vec4 _vColorAdjustParam; // brightness, saturation, contrast, 0
uniform vec4 _VignetteIntensity;
uniform vec4 _VignetteOffest;
uniform vec4 _VignetteColor;
uniform float _GrayLerp;
uniform float _Temperature;
uniform float _Tint;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);

// Blends toward the colour's own grey by `amount` (0 keeps the colour, 1 is all grey), as a matrix.
mat3 TowardGrey(float amount)
{
    return mat3(1.0 - amount) + amount * mat3(vec3(kLuma.r), vec3(kLuma.g), vec3(kLuma.b));
}

void PassGrading(vec2 uv)
{
    // The band runs down the screen when its end lies below its start; ends that meet make a sharp edge.
    float span = _fGradualEnd - _fGradualStart;
    v_Band = (uv.y - _fGradualStart) / (abs(span) < 1e-4 ? 1e-4 : span);
    v_Away = (uv - 0.5) * 2.0 / max(_VignetteOffest.xy, vec2(1e-3));

    // Brightness scales; saturation blends from the scaled grey; contrast spreads around the middle.
    float brightness = _vColorAdjustParam.x, spread = 1.0 + _vColorAdjustParam.z;
    mat3 adjust = TowardGrey(1.0 - _vColorAdjustParam.y) * (brightness * spread);
    vec3 adjustOffset = vec3(0.5 - 0.5 * spread);
    // Warmer moves red up and blue down; a positive tint moves toward magenta.
    vec3 balance = 1.0 + vec3(_Temperature * 0.1 + _Tint * 0.05, -_Tint * 0.1, -_Temperature * 0.1 + _Tint * 0.05);
    mat3 finish = mat3(balance.r, 0.0, 0.0, 0.0, balance.g, 0.0, 0.0, 0.0, balance.b) *
                  TowardGrey(clamp(_GrayLerp, 0.0, 1.0));

    mat3 grade = finish * adjust;
    vec3 offset = finish * adjustOffset;
    v_Red = vec4(grade[0].r, grade[1].r, grade[2].r, offset.r);
    v_Green = vec4(grade[0].g, grade[1].g, grade[2].g, offset.g);
    v_Blue = vec4(grade[0].b, grade[1].b, grade[2].b, offset.b);
    v_Gradual = vec4(grade * _GradualColor.rgb + offset, _GradualColor.a);
    v_Vignette = vec4(finish * _VignetteColor.rgb, _VignetteIntensity.x * _VignetteIntensity.y * _VignetteColor.a);
}
#else
uniform float _fGradualExp;

/// The colour as graded, within 0 and 1.
vec3 Grade(vec3 rgb)
{
    vec4 color = vec4(rgb, 1.0);
    vec3 graded = vec3(dot(v_Red, color), dot(v_Green, color), dot(v_Blue, color));
    graded = mix(graded, v_Gradual.rgb, pow(clamp(v_Band, 0.0, 1.0), max(_fGradualExp, 1e-3)) * v_Gradual.a);
    float reach = clamp(dot(v_Away, v_Away) * 0.25, 0.0, 1.0);
    graded = mix(graded, v_Vignette.rgb, clamp(reach * sqrt(reach) * v_Vignette.a, 0.0, 1.0));
    return clamp(graded, 0.0, 1.0);
}
#endif
