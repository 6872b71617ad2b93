// The world map's light over the screen's top edge, drawn under the interface: a warm glow that fades towards the
// middle. "_Color" is faded by the weather, where (0.5, 0.5, 0.5, 0.5) is the glow as painted; the texture's v runs up
// the plane. Drawn on the built-in quad (y = v - 0.5), whose faint edge the vertex stage pulls in to where the glow can
// first change a pixel: the rows below add nothing that 8 bits can hold, and a plane faded out draws no pixel at all.
#pragma shader "Weather/Lightplane"
#pragma queue Transparent
#pragma tag RenderType Transparent
#pragma property _Color color 0.5 0.5 0.5 0.5
#pragma property _Glow color 1 0.9 0.72 1

#pragma pass
#pragma blend SrcAlpha One Zero One
#pragma depth-write off
#pragma depth-test Always
#pragma cull off
#include "engine/Common.glsl"

VARYING vec2 v_Uv;

uniform vec4 _Color;

// v^1.8 within 0.0014, for a fraction of what pow() costs a pixel where there is no GPU. Rises over [0, 1].
float Fade(float v)
{
    return v * (0.06213 + v * (1.10452 - 0.16803 * v));
}

#ifdef VERTEX
// An alpha at or under a quarter of an 8-bit step rounds to 0 however the blend is done, whatever the colour: so the
// pixel stays as it was.
const float kUnseenAlpha = 0.25 / 255.0;

// The greatest v at or under which the plane's alpha stays unseen, from below so that nothing that shows is cut; 1 when
// the whole plane is unseen.
float FaintEdge(float alpha)
{
    float bound = kUnseenAlpha / max(alpha * 0.5, 1e-6);
    if (Fade(1.0) <= bound)
        return 1.0;
    float low = 0.0, high = 1.0;
    for (int n = 0; n < 16; ++n) {
        float middle = 0.5 * (low + high);
        if (Fade(middle) <= bound)
            low = middle;
        else
            high = middle;
    }
    return low;
}

void main()
{
    vec3 position = a_Position;
    float v = max(a_Uv0.y, FaintEdge(_Color.a));
    position.y += v - a_Uv0.y;
    v_Uv = vec2(a_Uv0.x, v);
    gl_Position = WorldToClip(ObjectToWorld(position));
}
#else
uniform vec4 _Glow;

void main()
{
    float fade = Fade(clamp(v_Uv.y, 0.0, 1.0));
    o_Color = vec4(_Glow.rgb * _Color.rgb * 2.0, fade * _Color.a * 0.5);
}
#endif
