/*
 * Steps a scene in an off-screen window and reads the screen back, so that tests can judge drawing
 * by pixel colours. A test puts objects in the scene, calls Frame, then looks at the copy that
 * Frame left in the picture. Changes to the scene show there after the next Frame.
 */
#include "tests/support/graphics/DrawingTest.h"

#include <GLES3/gl3.h>

#include "engine/base/File.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/system/Screen.h"
#include "tests/support/common/Folders.h"

namespace Testing {

using namespace Engine;

DrawingTest::DrawingTest(int width, int height)
    : window({.width = width, .height = height, .offscreen = true}), camera(AddCamera()) {}

// The scene is emptied first, so that GL errors raised while its objects go are caught as well.
// The window is a member and outlives this body, so the GL context is still there to ask.
DrawingTest::~DrawingTest() {
    Scene::Reset();
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

void DrawingTest::Frame() {
    Scene::Step(1.0 / 30);
    picture = Screen::ReadPixels();
}

Color DrawingTest::At(float x, float y) const {
    // Maps -1..1 to a pixel: at size 64, -1 gives 0, 0 gives 32, and 1 gives 64, which the minimum
    // brings back to 63, the last pixel.
    const auto index = [](float at, int size) { return std::min(Math::FloorToInt((at + 1) / 2 * size), size - 1); };
    return std::bit_cast<Color32>(picture.At(index(x, picture.width), index(y, picture.height)));
}

bool DrawingTest::PoolHolds(std::initializer_list<std::pair<int, int>> sizes) {
    const size_t before = RenderTexture::TemporaryCount();
    std::vector<std::shared_ptr<RenderTexture>> taken;
    // All are held until the count is read: listing one size twice therefore asks for two separate
    // textures, where releasing in between could hand out the same one again.
    for (const auto& [width, height] : sizes) taken.push_back(RenderTexture::GetTemporary({width, height}));
    const bool held = RenderTexture::TemporaryCount() == before;
    for (const auto& texture : taken) RenderTexture::ReleaseTemporary(texture);
    return held;
}

void DrawingTest::SavePicture(const std::string& name) const {
    std::filesystem::create_directories(BuildFolder() / "pictures");
    File::Write(BuildFolder() / "pictures" / (name + ".png"), picture.EncodePng());
}

Handle<Camera> DrawingTest::AddCamera(float depth) {
    const auto added = SceneObject::Create("Camera")->AddComponent<Camera>();
    added->GetTransform().SetPosition({0, 0, -10});
    added->SetDepth(depth);
    added->SetOrthographic(true);
    added->SetOrthographicSize(1);
    added->SetFarClip(100);
    added->SetBackgroundColor(kBlack);
    return added;
}

Handle<MeshRenderer> DrawingTest::Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                                      const Vector3& position, const Vector3& scale) {
    const auto renderer = SceneObject::Create("Object")->AddComponent<MeshRenderer>();
    renderer->GetTransform().SetLocalPose(position, {}, scale);
    renderer->SetSharedMesh(std::move(mesh));
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

Handle<MeshRenderer> DrawingTest::AddQuad(std::shared_ptr<Material> material, const Vector3& position, float size) {
    return Add(Mesh::Quad(), std::move(material), position, Vector3(size));
}

std::shared_ptr<Material> DrawingTest::Paint(const Color& color, std::string_view shader) {
    auto material = Material::Create(shader);
    material->SetMainColor(color);
    return material;
}

// The undeclared name in the fragment stage is what stops each pass from compiling.
std::shared_ptr<Shader> Unsupported(int passes) {
    std::string text = "#pragma shader \"Test/Unsupported\"\n";
    for (int pass = 0; pass < passes; ++pass)
        text +=
            "#pragma pass\n#include \"engine/Fullscreen.glsl\"\n#ifdef FRAGMENT\nvoid main() { o_Color = noSuchColour; "
            "}\n#endif\n";
    return Shader::Create(text);
}

// Alpha is left out of the comparison. The tolerance is per channel: at 0.02 a gap of 5/255 passes
// and one of 6/255 fails.
testing::AssertionResult Looks(const Color& actual, const Color& expected, float tolerance) {
    const Vector4 gap = glm::abs(actual.ToVector() - expected.ToVector());
    if (std::max({gap.x, gap.y, gap.z}) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it is " << actual.ToHtml() << " and not " << expected.ToHtml();
}

}  // namespace Testing
