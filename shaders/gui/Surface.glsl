// A GUI batch. Each vertex says in uv.z whether it is grayed, and in uv.w whether it is plain colour.
#include "engine/Common.glsl"

VARYING vec2 v_Uv;
VARYING vec4 v_Color;
// Both are the same at every corner of a widget's quads, so they are taken whole from each triangle's last vertex.
flat VARYING vec2 v_Flags;

#ifdef VERTEX
void main()
{
    v_Uv = a_Uv0.xy;
    v_Flags = a_Uv0.zw;
    v_Color = a_Color;
    gl_Position = ObjectToClip(a_Position);
}
#else
uniform sampler2D _MainTex;

#ifdef TEXELS
uniform vec4 _MainTex_Size;

// Pixel centres fall on texel centres, so the texel is the one under the pixel's place.
vec4 Sampled()
{
    return texelFetch(_MainTex, ivec2(v_Uv * _MainTex_Size.zw), 0);
}
#else
vec4 Sampled()
{
    return texture(_MainTex, v_Uv);
}
#endif

void main()
{
    vec4 color = max(Sampled(), v_Flags.y);
#if BRIGHTER
    color.a = sqrt(color.a);
#endif
    color *= v_Color;
    // Few widgets are grayed: the test spares the others' pixels the sum, as all of a quad's pixels agree.
    if (v_Flags.x != 0.0)
        color.rgb = mix(color.rgb, vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114))), v_Flags.x);
    o_Color = color;
}
#endif
