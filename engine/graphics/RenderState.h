/*
 * Describes how a shader pass blends, tests and writes, as plain values that compare field by
 * field, and names fixed points in the draw order.
 */
#pragma once

#include <cstdint>

namespace Engine {

enum class BlendFactor : uint8_t {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha
};
enum class Comparison : uint8_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class CullMode : uint8_t { Off, Front, Back };
enum class StencilAction : uint8_t { Keep, Zero, Replace, Increment, Decrement, Invert };

/// The fixed-function state of one shader pass. The defaults draw an opaque surface.
struct RenderState {
    // Colour and alpha have their own factors. With SrcAlpha and OneMinusSrcAlpha, a source alpha
    // of 0.25 mixes a quarter of the source with three quarters of the destination.
    struct Blend {
        BlendFactor source = BlendFactor::One;
        BlendFactor destination = BlendFactor::Zero;
        BlendFactor sourceAlpha = BlendFactor::One;
        BlendFactor destinationAlpha = BlendFactor::Zero;

        bool operator==(const Blend&) const = default;
    };

    struct Stencil {
        // Always with Keep lets each fragment through and leaves the stencil buffer as it was.
        Comparison test = Comparison::Always;
        StencilAction onPass = StencilAction::Keep;
        uint8_t reference = 0;
        uint8_t readMask = 0xFF;
        uint8_t writeMask = 0xFF;

        bool operator==(const Stencil&) const = default;
    };

    Blend blend;
    Stencil stencil;
    CullMode cull = CullMode::Back;
    // Equal depth passes, so a second pass over the same geometry can draw on top of the first.
    Comparison depthTest = Comparison::LessEqual;
    bool depthWrite = true;
    // 0x7 would write the colours and leave alpha alone.
    uint8_t colorMask = 0xF;  ///< Red is bit 0, alpha bit 3.
    float offsetFactor = 0;
    float offsetUnits = 0;

    bool operator==(const RenderState&) const = default;
};

/// Landmarks of the order in which materials draw.
namespace RenderQueue {
constexpr int kBackground = 1000;
constexpr int kOpaque = 2000;
constexpr int kCutout = 2450;
constexpr int kLastOpaque = 2500;
constexpr int kTransparent = 3000;
constexpr int kOverlay = 4000;
}  // namespace RenderQueue

}  // namespace Engine
