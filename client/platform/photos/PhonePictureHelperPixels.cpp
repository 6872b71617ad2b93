// The pixels of a picked picture: scaled, filled and clipped to the size asked for.
#include <algorithm>

#include "client/platform/photos/PhonePictureHelper.h"
#include "engine/graphics/ImageTexture.h"

namespace GameFramework::Tool::PhonePictureHelper {

using namespace Engine;

namespace {

/// One axis of a picture that is scaled and centred on a target.
struct Axis {
    // The offset goes negative when the scaled length exceeds the target, so the overhang is cut
    // about equally at both ends: 200 scaled onto 100 gives -50, and target position 0 shows
    // scaled position 50.
    Axis(int sourceLength, float scaledLength, int targetLength)
        : source(sourceLength), scaled(static_cast<int>(scaledLength)), offset((targetLength - scaled) / 2) {}

    bool Covers(int position) const { return position >= offset && position < offset + scaled; }

    // Expects a position that Covers accepts. Dividing by scaled - 1 sends the last scaled
    // position to the source's full length, one past its end, hence the clamp: with source 4 and
    // scaled 8, position 7 gives 4 and becomes 3. A scaled length of 1 would otherwise divide by
    // zero.
    int SourceOf(int position) const {
        const float share = static_cast<float>(source) * static_cast<float>(position - offset);
        return std::min(static_cast<int>(share / static_cast<float>(std::max(scaled - 1, 1))), source - 1);
    }

    int source;
    int scaled;
    int offset;
};

}  // namespace

bool AdjustPictureSize(const Picture& picture, int width, int height) {
    return picture && (picture->Width() != width || picture->Height() != height);
}

bool FillPicture(const Picture& picture, int width, int height, const Color& fillColor) {
    if (!AdjustPictureSize(picture, width, height)) return false;

    const Vector2 target(width, height);
    const float aspect = static_cast<float>(picture->Width()) / static_cast<float>(picture->Height());
    const bool isNarrower = aspect <= target.x / target.y;
    // The narrower picture takes the target's width and overhangs in height, the wider one the
    // reverse. A 100x200 picture on 100x100 has aspect 0.5, so it stays 100 wide and 200 high.
    const Axis columns(picture->Width(), isNarrower ? target.x : target.y * aspect, width);
    const Axis rows(picture->Height(), isNarrower ? target.x / aspect : target.y, height);

    // The result is gathered apart, row by row, because the old pixels and size are read until the
    // loop ends; only then may the picture be resized.
    std::vector<Color> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool isCovered = columns.Covers(x) && rows.Covers(y);
            pixels.push_back(isCovered ? picture->Pixel(columns.SourceOf(x), rows.SourceOf(y)) : fillColor);
        }
    }
    picture->Resize(width, height);
    picture->SetPixels(pixels);
    return true;
}

bool ClipPicture(const Picture& picture, const std::vector<std::uint32_t>& clipTemplate) {
    if (!picture) return false;
    constexpr size_t kBits = PHONE_PICTURE_CLIP_DATA_BIT_LENGTH;
    std::vector<Color> pixels = picture->Pixels();
    // Pixel 33 is read from word 1 with the mask shifted right by 1. Pixels past the template's
    // end keep their alpha.
    for (size_t i = 0; i < std::min(pixels.size(), clipTemplate.size() * kBits); ++i) {
        if (!(clipTemplate[i / kBits] & (PHONE_PICTURE_CLIP_BIT_MASK >> i % kBits))) pixels[i].a = 0;
    }
    picture->SetPixels(pixels);
    return true;
}

}  // namespace GameFramework::Tool::PhonePictureHelper
