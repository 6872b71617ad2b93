// A folder with a "video.json": still pictures, moved and faded by keys, and encoded as an MP4 file (docs/device.md).

#include <algorithm>
#include <memory>

#include <cairo.h>

#include "engine/video/VideoReader.h"
#include "engine/video/VideoWriter.h"
#include "tools/pack/Import.h"
#include "tools/pack/Importer.h"
#include "tools/pack/Pictures.h"

namespace Pack {
namespace {

using namespace Engine;

// Together with the limit of 60 frames a second this bounds a video to 36000 frames.
constexpr float kLongestSeconds = 600;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

/// Rows stay bottom first and channels in our order: Cairo only minds that alpha comes last.
Surface SurfaceOver(Image& image) {
    // Cairo draws straight on the image's pixels without copying them, so the image must outlive
    // the surface and its pixels must not be reallocated meanwhile.
    return {cairo_image_surface_create_for_data(image.pixels.data(), CAIRO_FORMAT_ARGB32, image.width, image.height,
                                                image.width * 4),
            &cairo_surface_destroy};
}

// A pose at a moment: where the picture's centre lies, in pixels from the frame's top left corner,
// and how large and opaque it is.
struct Key {
    float time = 0;
    Vector2 at{0, 0};
    float scale = 1;
    float alpha = 1;
};

// One picture and its movement. ReadLayer guarantees at least one key, in order of time, and
// PoseAt relies on both.
struct Layer {
    /// Holds the first pose before the first key, and the last after the last.
    Key PoseAt(float time) const {
        // Finds the first key strictly later than time. Where two keys share a time the second one
        // counts from that moment, which makes a sudden jump.
        const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
        if (next == keys.begin()) return keys.front();
        if (next == keys.end()) return keys.back();
        const Key& last = next[-1];
        // The key before is at or before time and the next is later, so the divisor is above 0.
        // With keys at 1 and 3 seconds, 1.5 gives 0.25.
        float t = (time - last.time) / (next->time - last.time);
        // Starts and ends slowly while 0 and 1 stay put: 0.25 becomes 0.0625 * 2.5 = 0.15625.
        if (eased) t = t * t * (3 - 2 * t);
        return {time, glm::mix(last.at, next->at, t), glm::mix(last.scale, next->scale, t),
                glm::mix(last.alpha, next->alpha, t)};
    }

    Image picture;  ///< Premultiplied.
    std::vector<Key> keys;
    bool eased = false;
};

// Cairo expects colours already multiplied by alpha. It must run once per picture, as a second
// pass would darken it again.
void Premultiply(Image& image) {
    for (uint8_t *pixel = image.pixels.data(), *end = pixel + image.pixels.size(); pixel != end; pixel += 4) {
        if (pixel[3] == 255) continue;
        // A channel of 200 at alpha 128 becomes 200 * 128 / 255 = 100, rounded down. Alpha itself
        // stays.
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = static_cast<uint8_t>(pixel[channel] * pixel[3] / 255);
    }
}

Layer ReadLayer(Import& import, const JsonField& json, Vector2 middle) {
    json.Allow({"picture", "eased", "keys"});
    Layer layer{
        ReadPicture(import, Import::Resolve(json["picture"].Text(), import.Path())), {}, json["eased"].Bool(false)};
    Premultiply(layer.picture);

    // Serves as the key before the first: centred, full size and opaque at time 0. Each later key
    // takes the fields it omits from the one before it.
    Key key{.at = middle};
    for (const JsonField& field : json["keys"].Elements()) {
        field.Allow({"time", "at", "scale", "alpha"});
        // Equal times are allowed. As the starting key lies at 0, this also refuses a negative
        // first time.
        if (field["time"].Float() < key.time) field["time"].Fail("lies before the last key");
        key = {field["time"].Float(), field["at"].Vector2(key.at), field["scale"].Float(key.scale),
               field["alpha"].Float(key.alpha)};
        if (key.scale <= 0) field["scale"].Fail("must be above 0");
        layer.keys.push_back(key);
    }
    // A layer without keys is a still picture in the middle for the whole video.
    if (layer.keys.empty()) layer.keys.push_back(key);
    return layer;
}

Image Compose(std::vector<Layer>& layers, int width, int height, float time) {
    Image frame{width, height, Bytes(static_cast<size_t>(width) * height * 4)};
    const Surface target = SurfaceOver(frame);
    // Later layers are painted over earlier ones.
    for (Layer& layer : layers) {
        const Key pose = layer.PoseAt(time);
        if (pose.alpha <= 0) continue;
        // Each layer gets a new pen, so the moves and scales of one do not add to the next.
        const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> pen(cairo_create(target.get()), &cairo_destroy);
        // Rows are stored bottom first, so y is turned over: in a frame 720 high, 100 from the top
        // is row 620.
        cairo_translate(pen.get(), pose.at.x, static_cast<float>(height) - pose.at.y);
        cairo_scale(pen.get(), pose.scale, pose.scale);
        const Surface source = SurfaceOver(layer.picture);
        // Shifting by half the picture puts its centre on the origin, so it is scaled about its
        // centre.
        cairo_set_source_surface(pen.get(), source.get(), -layer.picture.width / 2.0, -layer.picture.height / 2.0);
        cairo_pattern_set_filter(cairo_get_source(pen.get()), CAIRO_FILTER_BILINEAR);
        cairo_paint_with_alpha(pen.get(), pose.alpha);
    }
    // Makes sure that all drawing has reached the frame's pixels before the caller reads them.
    cairo_surface_flush(target.get());
    return frame;
}

void ImportVideo(Import& import) {
    const JsonField json = import.ReadJson();
    json.Allow({"width", "height", "seconds", "frameRate", "layers"});
    const int width = json["width"].IntBetween(2, VideoReader::kLargestSide, 1280);
    const int height = json["height"].IntBetween(2, VideoReader::kLargestSide, 720);
    const int frameRate = json["frameRate"].IntBetween(1, 60, 30);
    const float seconds = json["seconds"].Float();
    if (width % 2 || height % 2) import.Fail("the width and the height must be even");
    if (seconds <= 0 || seconds > kLongestSeconds) json["seconds"].Fail("must be above 0, and ten minutes at most");

    std::vector<Layer> layers;
    for (const JsonField& layer : json["layers"].Elements()) {
        layers.push_back(ReadLayer(import, layer, Vector2(width, height) / 2.0f));
    }

    VideoToWrite video;
    video.frameRate = frameRate;
    // Even a very short video has a frame: 0.01 seconds at 30 a second rounds to 0 and becomes 1,
    // while 2.5 seconds give 75.
    video.frameCount = std::max(1, Math::RoundToInt(seconds * static_cast<float>(frameRate)));
    // Captures the layers by reference, so it may only be called while this function runs, as
    // WriteVideo does. Frame 45 at 30 a second is composed for 1.5 seconds.
    video.picture = [&](int frame) {
        return Compose(layers, width, height, static_cast<float>(frame) / static_cast<float>(frameRate));
    };
    import.AddRaw(import.Path().substr(0, import.Path().rfind('/')) + ".mp4", WriteVideo(video));
}

const Importer kImporter({"/video.json"}, ImportVideo);

}  // namespace
}  // namespace Pack
