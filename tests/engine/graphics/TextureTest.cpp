/*
 * Checks how pictures and render targets travel between memory, the driver and stored bytes, and
 * what becomes of input that cannot be used. A typical test draws or blits a tiny picture and
 * compares the pixels read back with values worked out by hand. Fixture tests draw in the window
 * their fixture provides, while the Context tests open and close windows themselves to show what
 * must survive the loss of a context. The stored-form tests write plain data structs to bytes and
 * read them back through a reader or a bundle. FourColors recurs as a 2 by 2 picture, red and
 * green in the bottom row, blue and white above.
 */
#include <limits>
#include <string>

#include "engine/assets/AssetReader.h"
#include "engine/assets/AssetWriter.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/base/Stream.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/internal/SpareTextures.h"
#include "engine/scene/Scene.h"
#include "engine/system/Device.h"
#include "engine/system/Memory.h"
#include "engine/system/Screen.h"
#include "tests/engine/graphics/Fixtures.h"

namespace Testing {
namespace {

using TextureTest = DrawingTest;

// Works for any data struct with a Write method taking an AssetWriter, so mesh, texture, sprite,
// shader and material data share it. The tests hand the result to a BundleWriter or read its
// Data() directly.
template <class Data>
AssetWriter Stored(const Data& data) {
    AssetWriter writer;
    data.Write(writer);
    return writer;
}

TEST(ImageTexture, DecodesWhatItEncodesAndRefusesTheRest) {
    Bytes file = FourColors()->EncodePng();
    const auto texture = ImageTexture::Decode(file);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Pixels(), FourColors()->Pixels());
    // On a 2 by 2 picture v = 0.25 is the centre of the bottom row and u = 0.5 lies midway between
    // its two texels, so the result is half red and half green.
    EXPECT_TRUE(Looks(texture->PixelBilinear(0.5f, 0.25f), {0.5f, 0.5f, 0}));

    // Half a file must fail to load without disturbing what the texture already holds, which is
    // why the next line can still read the old pixels. Coordinates (9, -9) are pulled to the
    // nearest texel, (1, 0), which is green; wrapping them round would give (1, 1), which is
    // white.
    file.resize(file.size() / 2);
    EXPECT_FALSE(texture->Load(file));
    EXPECT_EQ(texture->Pixel(9, -9), kGreen);
    // Eight bytes are the right amount for two RGBA texels, so the position alone is at fault: a
    // width of 2 from x = 1 ends at 3, past the side of 2.
    EXPECT_THROW(texture->SetRegion(1, 1, 2, 1, Bytes(8)), std::out_of_range);
    EXPECT_THROW(texture->Resize(0, 5), std::invalid_argument);
}

TEST_F(TextureTest, ChangesReachTheNextDraw) {
    const auto glyphs = std::make_shared<ImageTexture>(3, 3, PixelFormat::Alpha8);
    // Point filtering keeps each texel's value to its own third of the quad, so the samples below
    // meet one texel apiece.
    glyphs->SetFilter(TextureFilter::Point);
    AddQuad(Paint(kGreen, "Engine/UnlitTransparent"), {}, 2)->SharedMaterial()->SetMainTexture(glyphs);
    Frame();
    // The first frame has already drawn the texture, so both regions have to reach a copy that is
    // in use. Texel (2, 2) is the top right ninth and (0, 1) the middle of the left edge; 128 of
    // 255 gives half the green, and the untouched centre stays at alpha 0.
    glyphs->SetRegion(2, 2, 1, 1, Bytes{255});
    glyphs->SetRegion(0, 1, 1, 1, Bytes{128});
    Frame();
    EXPECT_TRUE(Looks(At(0.9f, 0.9f), kGreen));
    EXPECT_TRUE(Looks(At(-0.9f, 0), kGreen * 0.5f));
    EXPECT_TRUE(Looks(At(0, 0), kBlack));
    // This replaces the whole image rather than a region, so the centre, black until now, has to
    // take on the material's green.
    glyphs->SetImage(ImageTexture::Solid(kWhite)->ToImage());
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), kGreen));
}

TEST_F(TextureTest, BlitsGoThroughOnePassOrAllAndMayReadTheirOwnTarget) {
    // Three passes that leave distinct traces: the first overshoots 1, the second adds a quarter
    // of green, and the third writes red alone.
    const auto material =
        MaterialOf(BlitPass("source * 4.0") + BlitPass("vec4(0.0, 0.25, 0.0, 0.0)", "#pragma blend One One") +
                   BlitPass("source / 8.0", "#pragma color-mask R"));
    const auto target = RenderTexture::Create({2, 2, 0, RenderFormat::Rgba16F});
    // Pass 0 turns the red texel into (4, 0, 0, 4), which a half-float target stores unclipped.
    Graphics::Blit(FourColors(), target, *material, 0);
    // Source and target are the same texture here. Red becomes 4 / 8 = 0.5, read as 128, while the
    // mask leaves alpha at 4, read as 255. Had the first pass been clipped to 1, red would come
    // out as 1 / 8, about 32.
    Graphics::Blit(target, target, *material, 2);
    EXPECT_EQ(target->ReadPixels().At(0, 0), (Image::Pixel{128, 0, 0, 255})) << "half floats hold more than 1";
    // Without a pass index all three run in order. The blue texel at (0, 1) becomes (0, 0, 4, 4),
    // gains 0.25 of green, which reads as 64, and then has its red written as 0 / 8 = 0.
    Graphics::Blit(FourColors(), target, *material);
    EXPECT_EQ(target->ReadPixels().At(0, 1), (Image::Pixel{0, 64, 255, 255}));
}

// What the target held before, a pooled texture's leftovers or the last frame, would otherwise stay in the picture.
TEST_F(TextureTest, ABlitThatCannotDrawCopiesItsSource) {
    // The capture has to exist before the first blit, since the count at the end covers the whole
    // loop.
    const LogCapture log;
    const auto withoutShader = MaterialOf(BlitPass("source"));
    // The material outlives its shader and still refers to it when the blit comes.
    withoutShader->GetShader()->Destroy();
    // Each case fails at another point: the first shader has pass 0 alone, the second has a pass 1
    // that names an undeclared variable, and the third is destroyed before use.
    const struct {
        const char* name;
        std::shared_ptr<Material> material;
        int pass;
    } cases[] = {
        {"a pass the shader lacks", MaterialOf(BlitPass("vec4(0.0)")), 3},
        {"a pass the driver refuses", MaterialOf(BlitPass("vec4(0.0)") + BlitPass("noSuchColour")), 1},
        {"a shader that is gone", withoutShader, 0},
    };
    for (const auto& each : cases) {
        const auto target = RenderTexture::Create({2, 2});
        // Blue shows up a blit that did nothing: it would match the source in the blue corner but
        // not in the other three.
        Graphics::Clear(target, kBlue);
        Graphics::Blit(FourColors(), target, *each.material, each.pass);
        EXPECT_EQ(target->ReadPixels().pixels, FourColors()->ToImage().pixels) << each.name;
    }
    // Of the three cases just one has source that cannot compile, and it must be reported once;
    // the other two fall back without that message.
    EXPECT_EQ(log.Count("does not compile"), 1);
}

TEST_F(TextureTest, AnSrgbTargetGivesBackWhatWasDrawnWithFinerStepsInTheDarks) {
    const auto copy = MaterialOf(BlitPass("source"));
    const Image drawn = FourColors()->ToImage();
    // A target with 4 samples has to be resolved to one value per pixel before it can be read, so
    // both kinds go through the same check.
    for (const int samples : {1, 4}) {
        const auto target = RenderTexture::Create({2, 2, 0, RenderFormat::Rgba8, samples, true});
        Graphics::Blit(FourColors(), target, *copy, 0);
        const Image read = target->ReadPixels();
        // One step of tolerance allows for rounding as a value is encoded on its way into the
        // target and decoded on its way out.
        for (size_t index = 0; index < drawn.pixels.size(); ++index)
            EXPECT_NEAR(read.pixels[index], drawn.pixels[index], 1) << samples << " samples, byte " << index;
    }

    // A dark between two 8-bit steps, brightened 64 times where it is drawn from.
    const auto dark = MaterialOf(BlitPass("vec4(vec3(1.5 / 255.0), 1.0)"));
    const auto brighten = MaterialOf(BlitPass("source * 64.0"));
    // Worked through: 1.5 / 255 times 64 is 96 / 255, so 96 is the exact answer. The sRGB curve
    // stores the dark at about step 18, which comes back as roughly 99, within the 4 allowed. A
    // plain target rounds 1.5 to 1 or 2, giving 64 or 128, both 32 away.
    const auto brightened = [&](bool srgb) {
        const auto target = RenderTexture::Create({1, 1, 0, RenderFormat::Rgba8, 1, srgb});
        const auto shown = RenderTexture::Create({1, 1});
        Graphics::Blit(FourColors(), target, *dark, 0);
        Graphics::Blit(target, shown, *brighten, 0);
        return static_cast<int>(shown->ReadPixels().At(0, 0)[1]);
    };
    EXPECT_NEAR(brightened(true), 96, 4) << "within an sRGB step";
    EXPECT_GT(std::abs(brightened(false) - 96), 16) << "a plain target keeps it a whole step off";
}

TEST_F(TextureTest, ADepthOnlyTargetHoldsNoColour) {
    // What a first clear makes resident, 4 MB of depth and stencil and as much again for colour beside them. The driver
    // and the sanitiser's own books grow with a first clear as well, so a target of each kind is measured against the
    // other, after one that warms them up.
    const auto other = RenderTexture::Create({1, 1});
    // Returns the growth in kilobytes together with the target, so the caller decides how long the
    // target lives. The reading before is taken after Create and before Clear, so memory touched
    // by the clear falls inside the measurement.
    const auto residentAfterClearing = [&](const RenderTextureDescription& description) {
        const auto target = RenderTexture::Create(description);
        const long before = Memory::ResidentKilobytes();
        Graphics::Clear(target, kRed);
        // The other's picture is read only once the driver has cleared both.
        Graphics::Clear(other, kRed);
        EXPECT_EQ(other->ReadPixels().At(0, 0)[0], 255);
        return std::pair(Memory::ResidentKilobytes() - before, target);
    };
    // Each target is kept, so that none of them reuses the memory of one let go before it.
    const auto warmedUp = residentAfterClearing({1024, 1024, 24});
    const auto [withColour, kept] = residentAfterClearing({1024, 1024, 24});
    // No depth bits are asked for, yet a target without colour must still have depth, as the next
    // check shows.
    const auto [depthOnly, target] = residentAfterClearing({1024, 1024, 0, RenderFormat::None});
    EXPECT_TRUE(target->HasDepth());
    // Colour at 1024 by 1024 with 4 bytes a texel is 4096 KB. Asking for a difference of more than
    // 3072 KB leaves 1024 KB for noise between the two measurements.
    EXPECT_LT(depthOnly, withColour - 3 * 1024) << "a depth-only target grew by " << depthOnly << " KB";
    // Reading still yields an image of full size filled with zeros, not an empty one, so a caller
    // can index it as usual.
    EXPECT_EQ(target->ReadPixels().pixels, Bytes(size_t{4} * 1024 * 1024, 0)) << "no colour to read";
}

// A phone may take textures and targets of 4096 texels a side where this machine takes 16384: what is sized from the
// screen or from content keeps to what the device says, and a picture larger than that reaches it shrunk.
TEST_F(TextureTest, SizesKeepToTheLimitThatTheDeviceReports) {
    ASSERT_GT(window.Limits().textureSide, 0);
    EXPECT_EQ(Device::MaxTextureSize(), window.Limits().textureSide);
    // The override stands in for a smaller device. It stays in force until it is reset further
    // down, so everything between is made under a limit of 16.
    Device::Overrides().maxTextureSize = 16;
    EXPECT_EQ(Device::MaxTextureSize(), 16);
    EXPECT_EQ(RenderTexture::LargestSide(), 16);

    // Each side is limited by itself and the proportions are not kept: 40 by 8 becomes 16 by 8,
    // not 16 by 3.
    const auto made = RenderTexture::Create({.width = 40, .height = 8, .depthBits = 24});
    EXPECT_EQ(made->Width(), 16);
    EXPECT_EQ(made->Height(), 8);
    const auto pooled = RenderTexture::GetTemporary({100, 100, 24});
    EXPECT_EQ(pooled->Width(), 16);
    EXPECT_EQ(pooled->Height(), 16);
    RenderTexture::ReleaseTemporary(pooled);
    // The size is checked after a frame has run. The width of 40 is cut to 16 while 12 fits and
    // stays.
    Screen::SetResolution(40, 12);
    Frame();
    EXPECT_EQ(Screen::Width(), 16);
    EXPECT_EQ(Screen::Height(), 12);

    // Columns of red and green, 32 of them: on the device, 16 that each average a red and a green one.
    const auto stripes = std::make_shared<ImageTexture>(32, 2);
    // With point filtering a pure red or green would show if the full columns were drawn, so the
    // even mix below can come only from the shrinking.
    stripes->SetFilter(TextureFilter::Point);
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 2; ++y) stripes->SetPixel(x, y, x % 2 ? kGreen : kRed);
    }
    // The texture may now give up its pixels after the upload, yet the shrunk copy cannot restore
    // them. Pixel (1, 1) must still read as pure green afterwards.
    stripes->SetKeepsPixels(false);
    const auto shown = RenderTexture::Create({.width = 8, .height = 1});
    Graphics::Blit(stripes, shown);
    const Image drawn = shown->ReadPixels();
    for (int x = 0; x < 8; ++x)
        EXPECT_TRUE(Looks(std::bit_cast<Color32>(drawn.At(x, 0)), {0.5f, 0.5f, 0})) << "pixel " << x;
    EXPECT_EQ(stripes->Width(), 32) << "content keeps its own size";
    EXPECT_EQ(stripes->Pixel(1, 1), kGreen) << "and its pixels, which the device holds only coarser";

    Device::Overrides().maxTextureSize.reset();
    Screen::SetResolution(64, 64);
    Frame();
    EXPECT_EQ(Screen::Width(), 64);
    // Pixel 0 of the 8 by 1 target has its centre at u = 1/16 and v = 1/2, which on 32 by 2 texels
    // falls on (2, 1), the one changed here. Pure blue therefore proves a full-sized upload; a
    // shrunk one would mix it with its neighbour.
    stripes->SetPixel(2, 1, kBlue);
    Graphics::Blit(stripes, shown);
    EXPECT_TRUE(Looks(std::bit_cast<Color32>(shown->ReadPixels().At(0, 0)), kBlue)) << "whole again where it fits";
}

TEST_F(TextureTest, ThePoolReusesReleasedTexturesAndDropsIdleOnes) {
    const auto first = RenderTexture::GetTemporary({8, 8, 16});
    // The first texture is still lent out, so an equal request must get another one.
    EXPECT_NE(RenderTexture::GetTemporary({8, 8, 16}), first);
    Graphics::Clear(first, kRed);
    RenderTexture::ReleaseTemporary(first);
    // Releasing does not wipe the texture: it still holds the red it was cleared to.
    EXPECT_EQ(first->ReadPixels().At(1, 1)[0], 255);
    // A request for 24 depth bits is met by the texture that was asked for with 16, so the two
    // count as the same kind to the pool.
    EXPECT_EQ(RenderTexture::GetTemporary({8, 8, 24}), first);
    // Enough frames for an idle texture to be dropped. Two were made in all, and one must remain
    // in the count.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(RenderTexture::TemporaryCount(), 1u);
}

TEST(Context, AssetsOutliveTheirWindowAndDrawInTheNext) {
    const auto texture = FourColors();
    // A blit without a context must neither fail nor leave the texture marked as uploaded, or the
    // first window would show nothing.
    Graphics::Blit(texture, nullptr);  // with no window at all
    for (int i = 0; i < 2; ++i) {
        // The window closes at the end of each round and takes its context along, so the second
        // round has to upload the same texture object again.
        const Window window({.width = 2, .height = 2, .offscreen = true});
        Graphics::Blit(texture, nullptr);
        EXPECT_EQ(Screen::ReadPixels().pixels, texture->ToImage().pixels);
    }
    // No fixture stands behind a plain TEST, so the Context tests reset the scene themselves.
    Scene::Reset();
}

// A mesh of pieces written anew every frame, as a particle system's is, is drawn straight from memory: its indices
// must still reach the next window's context, though they never changed.
TEST(Context, AMeshWrittenAnewEveryFrameDrawsInTheNextWindow) {
    const auto mesh = Mesh::Create();
    // The indices are written once, before either window exists; only the vertices are written
    // again later.
    mesh->Edit().AddQuadIndices(0);
    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1);
    camera->SetBackgroundColor(kBlack);
    const auto renderer = SceneObject::Create("Pieces")->AddComponent<MeshRenderer>();
    renderer->SetSharedMesh(mesh);
    renderer->SetSharedMaterial(Material::Create("Engine/Sprite"));
    for (int window = 0; window < 2; ++window) {
        const Window context({.width = 8, .height = 8, .offscreen = true});
        for (int frame = 0; frame < 3; ++frame) {
            const Color32 red{255, 0, 0, 255};
            mesh->EditCompactVertices() = {{{-0.5f, -0.5f, 0}, {0, 0}, red},
                                           {{-0.5f, 0.5f, 0}, {0, 1}, red},
                                           {{0.5f, 0.5f, 0}, {1, 1}, red},
                                           {{0.5f, -0.5f, 0}, {1, 0}, red}};
            Scene::Step(1.0 / 30);
            // The quad lies around the origin and the camera looks at it, so pixel (4, 4) at the
            // middle of the 8 by 8 view is covered. Black there would mean that the mesh was not
            // drawn.
            EXPECT_EQ(Screen::ReadPixels().At(4, 4)[0], 255) << "window " << window << ", frame " << frame;
        }
    }
    Scene::Reset();
}

TEST(Context, PicturesThatKeepNoPixelsReadThemBackWhenAskedAndBeforeTheirWindowCloses) {
    const Image colors = FourColors()->ToImage();
    const auto picture = FourColors();
    auto alpha = std::make_shared<ImageTexture>(2, 1, PixelFormat::Alpha8);
    alpha->SetRegion(0, 0, 2, 1, Bytes{0x40, 0xC0});
    // Both formats are covered because the bytes read back differ in size: 4 a texel for the
    // picture and 1 for the alpha texture.
    for (const auto& texture : {picture, alpha}) texture->SetKeepsPixels(false);
    for (int i = 0; i < 2; ++i) {
        const Window window({.width = 2, .height = 2, .offscreen = true});
        // Drawing uploads the pixels, after which the copies in memory are let go and both
        // textures hold 0 bytes.
        Graphics::Blit(picture, nullptr);
        Graphics::Blit(alpha, nullptr);
        EXPECT_EQ(picture->HeldPixelBytes(), 0u);
        EXPECT_EQ(alpha->HeldPixelBytes(), 0u);
        // Asking for one pixel fetches the whole picture from the driver and keeps it, hence 2
        // bytes for 2 by 1 texels of alpha.
        EXPECT_EQ(alpha->Pixel(1, 0).ToColor32().a, 0xC0);
        EXPECT_EQ(alpha->HeldPixelBytes(), 2u);
        // Nothing is held in memory at this point, so the other three texels must be read back
        // before one is changed. If they were not, the next upload would lose them and the
        // comparison with the original colours would fail.
        picture->SetPixel(1, 1, kBlack);
        Graphics::Blit(picture, nullptr);
        EXPECT_EQ(picture->HeldPixelBytes(), 0u) << "let go again once the change is up";
        // Putting white back restores the original picture, so the second round starts from the
        // same colours as the first.
        picture->SetPixel(1, 1, kWhite);
        Graphics::Blit(picture, nullptr);
        EXPECT_EQ(Screen::ReadPixels().pixels, colors.pixels);
    }
    // The 2 by 2 picture takes 4 times 4 = 16 bytes. They have to be fetched while the closing
    // window's context still exists, and the second round draws from them.
    EXPECT_EQ(picture->HeldPixelBytes(), 16u) << "read back before the context went";
    EXPECT_EQ(picture->ToImage().pixels, colors.pixels);
    Scene::Reset();
}

TEST(Context, CountsTheObjectsThatItHoldsUntilItCloses) {
    using Kind = Gpu::Name::Kind;
    // Held as an optional so that the test can close the window while a texture is still alive.
    std::optional<Window> window(WindowOptions{.width = 2, .height = 2, .offscreen = true});
    // Textures that the window makes for itself are counted too, so later counts are relative to
    // this one.
    const int before = Gpu::Name::Alive(Kind::Texture);
    const auto kept = FourColors();
    {
        // The inner scope ends this picture's life early. At 2 by 2 it is too small to be kept as
        // a spare, so its storage goes at once.
        const auto dropped = FourColors();
        Graphics::Blit(kept, nullptr);
        Graphics::Blit(dropped, nullptr);
        EXPECT_EQ(Gpu::Name::Alive(Kind::Texture), before + 2);
    }
    EXPECT_EQ(Gpu::Name::Alive(Kind::Texture), before + 1);
    window.reset();
    // The picture in kept still exists as an object, but its driver texture must go with the
    // context, as must those counted in before.
    EXPECT_EQ(Gpu::Name::Alive(Kind::Texture), 0);
    EXPECT_EQ(Gpu::Name::Alive(Kind::Program), 0);
    Scene::Reset();
}

TEST(Context, ADroppedPicturesStorageServesTheNextOfItsSizeAndFormatUpToALimit) {
    using Kind = Gpu::Name::Kind;
    namespace Spares = Gpu::SpareTextures;
    // Spares left by earlier tests would upset the byte counts below, so the test starts with
    // none.
    Texture::FreeSpareStorage();
    std::optional<Window> window(WindowOptions{.width = 2, .height = 2, .offscreen = true});
    const int before = Gpu::Name::Alive(Kind::Texture);
    // Makes a picture that exists in the driver: Prepare uploads the pixels and returns the
    // texture's name. A caller that ignores the returned pointer drops the picture at the end of
    // the statement, which is how the spares below come about.
    const auto uploaded = [](int width, int height, PixelFormat format, const Color& color) {
        auto texture = std::make_shared<ImageTexture>(width, height, format);
        texture->SetPixels(std::vector<Color>(size_t{1} * width * height, color));
        texture->SetKeepsPixels(false);
        texture->Prepare();
        return texture;
    };
    // The picture dies at the end of this line and only its name is remembered, to recognise its
    // storage later.
    const unsigned name = uploaded(256, 128, PixelFormat::Rgba8, kGreen)->Prepare();
    EXPECT_EQ(Gpu::Name::Alive(Kind::Texture), before + 1) << "kept when dropped";
    EXPECT_EQ(Spares::HeldBytes(), 256u * 128 * 4);
    uploaded(2, 2, PixelFormat::Rgba8, kGreen);
    EXPECT_EQ(Gpu::Name::Alive(Kind::Texture), before + 1) << "too small to keep";

    // One spare is on offer. The first picture has the same 131072 bytes but its sides swapped,
    // and the second has the same sides but another format, so both need new storage. The exact
    // match is made last, to show that the other two left the spare alone.
    const auto taller = uploaded(128, 256, PixelFormat::Rgba8, kBlue);
    const auto alpha = uploaded(256, 128, PixelFormat::Alpha8, kWhite);
    const auto same = uploaded(256, 128, PixelFormat::Rgba8, kRed);
    EXPECT_NE(taller->Prepare(), name);
    EXPECT_NE(alpha->Prepare(), name);
    EXPECT_EQ(same->Prepare(), name);
    EXPECT_EQ(Gpu::Name::Alive(Kind::Texture), before + 3);
    EXPECT_EQ(Spares::HeldBytes(), 0u);
    EXPECT_EQ(same->Pixel(255, 127), kRed) << "its own pixels, read back from the storage it took over";

    // Beyond the limit the oldest go first.
    const size_t large = size_t{1024} * 1024 * 4;
    const size_t fit = Spares::kLimitBytes / large;
    std::vector<std::shared_ptr<ImageTexture>> scene;
    // All of them are alive together before any is dropped; made and dropped in turn, each would
    // take over the storage of the one before. Clearing the list then offers two more than the
    // limit has room for.
    for (size_t i = 0; i < fit + 2; ++i) scene.push_back(uploaded(1024, 1024, PixelFormat::Rgba8, kGreen));
    scene.clear();
    EXPECT_EQ(Spares::HeldBytes(), fit * large);
    EXPECT_EQ(Gpu::Name::Alive(Kind::Texture), before + 3 + static_cast<int>(fit));
    Texture::FreeSpareStorage();
    EXPECT_EQ(Gpu::Name::Alive(Kind::Texture), before + 3);

    // A scene's pictures wait through the next scene's load and go once the one after it has loaded.
    uploaded(256, 128, PixelFormat::Rgba8, kGreen);
    Texture::AgeSpareStorage();
    uploaded(128, 256, PixelFormat::Rgba8, kGreen);
    EXPECT_EQ(Spares::HeldBytes(), 2u * 256 * 128 * 4);
    const auto back = uploaded(256, 128, PixelFormat::Rgba8, kRed);
    EXPECT_EQ(Spares::HeldBytes(), 256u * 128 * 4) << "taken after one load";
    Texture::AgeSpareStorage();
    EXPECT_EQ(Spares::HeldBytes(), 256u * 128 * 4) << "the next load's leftovers wait";
    Texture::AgeSpareStorage();
    EXPECT_EQ(Spares::HeldBytes(), 0u) << "gone after a second load";
    // The three pictures from above and the one in back are alive, and no spare is left.
    EXPECT_EQ(Gpu::Name::Alive(Kind::Texture), before + 4);

    // Two pictures of one shape dropped in one switch both stay; dropped on either side of a load, as the login
    // screen's backdrop and the loading window's are, the one that waited through it gives way to the other.
    const size_t one = 256u * 128 * 4;
    // The red picture cannot take the green one's storage, since that is still in use, so there
    // are two storages of one shape. Red is dropped at once and green at the reset, with an ageing
    // between them in the second round only.
    for (const bool acrossALoad : {false, true}) {
        auto later = uploaded(256, 128, PixelFormat::Rgba8, kGreen);
        uploaded(256, 128, PixelFormat::Rgba8, kRed);
        if (acrossALoad) Texture::AgeSpareStorage();
        later.reset();
        EXPECT_EQ(Spares::HeldBytes(), acrossALoad ? one : 2 * one) << (acrossALoad ? "across a load" : "in one");
        EXPECT_EQ(Spares::Count(), acrossALoad ? 1 : 2);
        // The next round, and the count after the loop, need an empty store.
        Texture::FreeSpareStorage();
    }
    EXPECT_EQ(Gpu::Name::Alive(Kind::Texture), before + 4);

    // Leaves a spare behind on purpose, so that closing the window has both pictures in use and a
    // spare to clear away.
    uploaded(256, 128, PixelFormat::Rgba8, kGreen);
    window.reset();
    EXPECT_EQ(Gpu::Name::Alive(Kind::Texture), 0);
    EXPECT_EQ(Spares::HeldBytes(), 0u) << "gone with their context";
    Scene::Reset();
}

TEST_F(TextureTest, StoredFormsDrawFromABundle) {
    // Both uniforms are declared only under TINTED, so the pass compiles only if the keyword
    // stored with the material reaches the shader.
    const std::string shader =
        "#pragma shader \"Stored\"\n" + MeshPass("texture(_Map, ViewportUv()) * _Tint",
                                                 "#ifdef TINTED\nuniform vec4 _Tint; uniform sampler2D _Map;\n#endif");
    const MaterialData material{.shaderReference = "assets/a.shader",
                                .queue = 2600,
                                .keywords = {"TINTED"},
                                .tags = {{"Kind", "Sign"}},
                                .values = {{"_Tint", Vector4(0.5f)}},
                                .textures = {{"_Map", "assets/a.png"}}};
    // The texture and the sprite share one path and differ in kind. References between assets are
    // paths, while Fetch below finds all of them by the short name "a" and the type asked for.
    BundleWriter writer;
    writer.Add("assets/a.mat", Material::kKind, Stored(material))
        .Add("assets/a.shader", Shader::kKind, Stored(ShaderData{shader}))
        .Add("assets/a.png", Texture::kKind,
             Stored(TextureData{
                 .width = 2, .height = 2, .filter = TextureFilter::Point, .pixels = FourColors()->ToImage().pixels}))
        .Add("assets/a.png", Sprite::kKind, Stored(SpriteData{"assets/a.png", {1, 0, 1, 2}}))
        .Add("assets/a.mesh", Mesh::kKind, Stored(Mesh::Cube()->Data()));
    const auto bundle = Bundle::Load(std::make_shared<MemoryStream>(writer.Finish()));
    const auto loaded = Add(bundle->Fetch<Mesh>("a"), bundle->Fetch<Material>("a"))->SharedMaterial();
    Frame();
    // The map is sampled across the view, not the mesh: (0.3, -0.3) is u = 0.65 and v = 0.35,
    // which is texel (1, 0). Its green is halved by the tint of 0.5.
    EXPECT_TRUE(Looks(At(0.3f, -0.3f), kGreen * 0.5f));
    EXPECT_EQ(loaded->Queue(), 2600);
    EXPECT_EQ(loaded->Tag("Kind"), "Sign");
    EXPECT_EQ(Shader::Find("Stored"), loaded->GetShader());
    // The rectangle starts at x = 1 and is 1 wide and 2 high, which on a 2 by 2 texture gives 0.5,
    // 0, 0.5, 1.
    EXPECT_EQ(bundle->Fetch<Sprite>("a")->UvRect(), (Rect{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(bundle->Fetch<Texture>("a")->HeldPixelBytes(), 0u) << "the driver has them";

    // The object in the scene stays while its mesh and material go, and the next frame must skip
    // it instead of drawing with what is gone.
    bundle->Unload(true);
    Frame();
    EXPECT_EQ(Draws(), 0);
}

TEST(StoredForms, InconsistentOnesAreRefused) {
    // The quad has 4 vertices, so 3 normals are too few and index 4 is one too high. In 32 bits
    // 0xFFFFFFFD + 6 wraps round to 3, which would pass a check of the plain sum against the
    // number of indices.
    const std::function<void(MeshData&)> meshFaults[] = {
        [](MeshData& data) { data.normals.pop_back(); },
        [](MeshData& data) { data.indices.back() = 4; },
        [](MeshData& data) {
            data.subMeshes = {{0xFFFFFFFD, 6}};
        },
        [](MeshData& data) { data.skin.resize(4); },
    };
    for (const auto& spoil : meshFaults) {
        MeshData data = Mesh::Quad()->Data();
        spoil(data);
        // Writing happens outside the expectation: Write lets the spoilt data through, and the
        // refusal has to come from Read.
        const AssetWriter stored = Stored(data);
        AssetReader reader(stored.Data());
        EXPECT_THROW(Mesh::Read(reader), FormatError);
    }
    // The first is one byte short of 2 * 2 * 4 = 16. The second has a product of 1 texel that fits
    // its 4 bytes, so the signs themselves must be checked. The third has the right 6 * 2 * 1 * 4
    // = 48 bytes, but the faces of a cube must be square.
    for (const TextureData& data : {TextureData{.width = 2, .height = 2, .pixels = Bytes(15)},
                                    TextureData{.width = -1, .height = -1, .pixels = Bytes(4)},
                                    TextureData{.width = 2, .height = 1, .cube = true, .pixels = Bytes(48)}}) {
        const AssetWriter stored = Stored(data);
        AssetReader reader(stored.Data());
        EXPECT_THROW(Texture::Read(reader), std::invalid_argument);
    }
}

TEST(StoredForms, ASpriteWhoseRectangleLeavesItsTextureOrHoldsNoPixelsIsRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Rectangles are x, y, width and height on a 2 by 2 texture. Touching the edge is allowed, as
    // in 0.5 + 1.5 = 2, while 1 + 2 = 3 is not. Comparisons with NaN are false, so a check that
    // only asks whether a side is too large would let it in.
    const struct {
        Rect rect;
        bool sound;
    } cases[] = {
        {{0, 0, 2, 2}, true},  {{0.5f, 0, 1.5f, 1}, true}, {{1, 1, 1, 1}, true},      {{1, 0, 2, 2}, false},
        {{0, 1, 2, 2}, false}, {{-1, 0, 2, 2}, false},     {{0, -0.5f, 1, 1}, false}, {{5, 5, 1, 1}, false},
        {{0, 0, 0, 2}, false}, {{0, 0, 2, -1}, false},     {{nan, 0, 1, 1}, false},   {{0, 0, nan, 1}, false},
    };
    BundleWriter writer;
    writer.Add("assets/a.png", Texture::kKind,
               Stored(TextureData{.width = 2, .height = 2, .pixels = FourColors()->ToImage().pixels}));
    for (size_t index = 0; index < std::size(cases); ++index)
        writer.Add("assets/a.png#" + std::to_string(index), Sprite::kKind,
                   Stored(SpriteData{"assets/a.png", cases[index].rect}));
    const auto bundle = Bundle::Load(std::make_shared<MemoryStream>(writer.Finish()));
    for (size_t index = 0; index < std::size(cases); ++index) {
        // A refused sprite comes back from the bundle as null, where reading a stored form
        // directly throws.
        const auto sprite = bundle->Fetch<Sprite>(std::to_string(index));
        EXPECT_EQ(sprite != nullptr, cases[index].sound) << index;
    }
    bundle->Unload(true);
}

TEST(StoredForms, ASpriteKeepsItsOutlineAndOneStoredBeforeOutlinesReadsAsItWas) {
    const SpriteData plain{
        .texture = "assets/a.png", .rect = {2, 4, 8, 6}, .pivot = {0.25f, 0}, .border = {1, 0, 1, 0}};
    // What a sprite was stored as before it could have an outline.
    AssetWriter before;
    // The order of these writes is the stored layout itself: reference, rectangle, pivot, pixels
    // per unit, border. Moving a field would make sprites stored earlier unreadable.
    before.Reference(plain.texture, Texture::kKind);
    before.Write(plain.rect);
    before.Write(plain.pivot);
    before.Write(plain.pixelsPerUnit);
    before.Write(plain.border);
    EXPECT_EQ(Stored(plain).Data(), before.Data()) << "a sprite without an outline is stored as it was";
    // These bytes end right after the border, and the reader must take that end to mean an empty
    // outline.
    AssetReader old(before.Data());
    const auto read = Sprite::Read(old);
    EXPECT_TRUE(read->Outline().Empty());
    EXPECT_EQ(read->TextureRect(), plain.rect);
    EXPECT_EQ(read->Pivot(), plain.pivot);
    EXPECT_EQ(read->Border(), plain.border);

    SpriteData outlined = plain;
    // Points are in the texture's texels, not relative to the rectangle. That spans x from 2 to 10
    // and y from 4 to 10, so this diamond touches all four sides.
    outlined.outline = {.points = {{2, 7}, {6, 10}, {10, 7}, {6, 4}}, .triangles = {0, 1, 2, 0, 2, 3}};
    const AssetWriter stored = Stored(outlined);
    AssetReader reader(stored.Data());
    EXPECT_EQ(Sprite::Read(reader)->Outline(), outlined.outline);

    // Each outline contradicts its rectangle or itself.
    const SpriteOutline faults[] = {
        {.points = {{2, 7}, {6, 10}}, .triangles = {0, 1, 1}},
        {.points = {{2, 7}, {6, 10}, {10, 7}}, .triangles = {0, 1, 3}},
        {.points = {{2, 7}, {6, 10}, {10, 7}}, .triangles = {0, 1}},
        {.points = {{2, 7}, {6, 10}, {10, 7}}, .triangles = {}},
        {.points = {{2, 7}, {6, 10.5f}, {10, 7}}, .triangles = {0, 1, 2}},
        {.points = {{1.5f, 7}, {6, 10}, {10, 7}}, .triangles = {0, 1, 2}},
        {.points = std::vector<Vector2>(SpriteOutline::kMostPoints + 1, {6, 7}), .triangles = {0, 1, 2}},
    };
    // In turn: two points cannot span a triangle, index 3 is past three points, two indices are no
    // whole triangle, and there are no triangles at all. Then y = 10.5 lies above the top at 10, x
    // = 1.5 lies left of 2, and the last has one point more than allowed.
    for (const SpriteOutline& fault : faults) {
        SpriteData spoiled = plain;
        spoiled.outline = fault;
        const AssetWriter stored = Stored(spoiled);
        AssetReader spoiledReader(stored.Data());
        EXPECT_THROW(Sprite::Read(spoiledReader), FormatError) << fault.points.size() << " " << fault.triangles.size();
        // The constructor applies the same rules but reports them as a bad argument, since no
        // stored form is involved.
        EXPECT_THROW(Sprite(nullptr, plain.rect, plain.pivot, 100, plain.border, fault), std::invalid_argument);
    }
    // An outline cut short.
    const Bytes cut(stored.Data().begin(), stored.Data().end() - 2);
    // Ending straight after the border means no outline, but ending two bytes early inside one
    // must be an error and not pass for either.
    AssetReader cutReader(cut);
    EXPECT_THROW(Sprite::Read(cutReader), FormatError);
}

}  // namespace
}  // namespace Testing
