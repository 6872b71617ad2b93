#include <clocale>
#include <functional>

#include <fmt/format.h>

#include "engine/base/Time.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/internal/EmbeddedShaders.h"
#include "engine/graphics/internal/FrameUniforms.h"
#include "tests/engine/graphics/Fixtures.h"
#include "tests/support/common/MadeLocale.h"

namespace Testing {
namespace {

using MaterialTest = DrawingTest;

TEST(ShaderSource, NamesTheLineOfEachFault) {
    const std::pair<const char*, const char*> cases[] = {
        {"#pragma pass\n", "line 1: the shader has no"},
        {"#pragma shader \"A\"\n", "'#pragma pass' is missing"},
        {"#pragma shader \"A\"\n#pragma cull off\n", "line 2: 'cull' is unknown, or belongs after"},
        {"#pragma pass\n#pragma blend One\n", "line 2: 'blend' needs more arguments"},
        {"#pragma pass\n\n#pragma depth-test Sometimes\n", "line 3: 'Sometimes' is not one of Never"},
        {"#pragma pass\n#pragma stencil 300 Always Keep\n", "'300' is not a number in range"},
        {"#pragma property _A color 1 1 x 1\n", "'x' is not a number"},
        {"#include \"nowhere.glsl\"\n", "line 1: there is no file \"nowhere.glsl\""},
    };
    for (const auto& [text, complaint] : cases) {
        try {
            ShaderSource::Parse(text);
            ADD_FAILURE() << text;
        } catch (const ShaderError& error) {
            EXPECT_NE(std::string(error.what()).find(complaint), std::string::npos) << error.what();
        }
    }
}

// Scripts may set the process's locale; the words of a shader read the same under any.
TEST(ShaderSource, ReadsItsWordsInAnyLetterCaseUnderAnyLocale) {
    // In Turkish, 'I' and 'i' are no pair.
    const Testing::MadeLocale turkish("tr_TR");
    if (!turkish.Made() || !std::setlocale(LC_CTYPE, turkish.Name().c_str())) {
        GTEST_SKIP() << "no Turkish locale can be made here";
    }
    const ShaderSource source = ShaderSource::Parse(
        "#pragma shader \"A\"\n#pragma property _MainTex texture WHITE\n#pragma pass\n"
        "#pragma blend SRCALPHA ONEMINUSSRCALPHA\n#pragma stencil 1 always invert\n");
    EXPECT_EQ(source.properties.at(0).value, Vector4(1, 1, 1, 1));
    const RenderState& state = source.levels.at(0).passes.at(0).state;
    EXPECT_EQ(state.blend.destination, BlendFactor::OneMinusSrcAlpha);
    EXPECT_EQ(state.stencil.onPass, StencilAction::Invert);
}

TEST(ShaderSource, PastesAContentFileOnceIntoEachPass) {
    const auto read = [](std::string_view path) -> std::optional<std::string> {
        if (path == "loop.glsl") return "loop\n#include \"loop.glsl\"\n";
        return std::nullopt;
    };
    const std::string pass =
        "#pragma pass\n#include \"loop.glsl\"\n#include \"loop.glsl\"\n#include \"engine/Sky.glsl\"\n";
    const std::string expanded = "#pragma pass\nloop\n#include \"engine/Sky.glsl\"\n";
    EXPECT_EQ(ShaderSource::ExpandIncludes(pass + pass, read), expanded + expanded);
}

TEST_F(MaterialTest, EveryEmbeddedShaderCompiles) {
    const LogCapture log;
    for (const bool on : {false, true}) {
        for (const char* keyword : {"INSTANCING", "HAS_MAIN_TEXTURE", "FOG", "SHADOWS", "SOFT_SHADOWS", "LIGHTMAP",
                                    "LOCAL_LIGHTS", "CUTOUT", "SPECULAR", "REFLECTION"})
            Shader::GlobalKeywords().Set(keyword, on);
        for (const EmbeddedShader& file : EmbeddedShaders()) {
            if (!file.path.ends_with(".shader")) continue;
            const auto shader = Shader::Find(ShaderSource::Parse(file.text).name);
            EXPECT_TRUE(shader && shader->IsSupported()) << file.path;
        }
    }
    EXPECT_EQ(log.Errors(), std::vector<std::string>());
}

TEST(FrameUniforms, ShadersKeepTheFractionsOfTheirTimeInAGameLeftOpenForDays) {
    Time::SetScale(3);
    for (int second = 0; second < 2 * 86'400; ++second) Time::BeginFrame(1);
    Time::SetScale(1);
    int uneven = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const Vector4 before = Gpu::FrameUniforms::Now().time;
        Time::BeginFrame(1.0 / 60);
        const Vector4 after = Gpu::FrameUniforms::Now().time;
        // Where the time starts again, it may jump once.
        uneven += std::abs(after.x - before.x - 1.0f / 60) > 1e-4f || std::abs(after.z - before.z - 1.0f / 60) > 1e-4f;
    }
    EXPECT_LE(uneven, 1) << "frames of 1/60 s that shaders saw as longer or shorter";
    Time::Reset();
}

TEST_F(MaterialTest, LooksInTheBlockThenTheMaterialThenTheGlobals) {
    const auto material = MaterialOf(MeshPass("_Tint", "uniform vec4 _Tint;"));
    const auto left = AddQuad(material, {-0.5f, 0, 0});
    AddQuad(material, {0.5f, 0, 0});
    Shader::Globals().SetColor("_Tint", kRed);
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0), kRed));
    material->SetColor("_Tint", kGreen);
    left->Properties().SetColor("_Tint", kBlue);
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0), kBlue));
    EXPECT_TRUE(Looks(At(0.5f, 0), kGreen));
}

// What the scenes ask of a material before they set a value on it: a value kept from another shader is none of this
// one's, and a uniform that the shader reads is one of its properties though the material holds no value for it.
TEST_F(MaterialTest, APropertyIsOneThatTheShaderDeclaresOrReads) {
    const auto material = MaterialOf("#pragma property _Glow float 1\n#pragma property _Map texture grey\n" +
                                     MeshPass("vec4(_Reach, _Kernel[1].x, _Turn[0].x, _Far)",
                                              "uniform vec4 _Kernel[4], _Near; uniform mat4 _Turn;\n"
                                              "// uniform float _Unread;\n"
                                              "uniform highp float _Reach; PER_INSTANCE float _Far;\n"
                                              "uniform sampler2D _MirrorTex;"));
    material->SetFloat("_Unread", 1);
    material->SetFloat("_ColorIntensity", 5);
    for (const auto& [name, has] : {std::pair{"_Glow", true},
                                    {"_Map", true},
                                    {"_Map_ST", true},
                                    {"_Kernel", true},
                                    {"_Near", true},
                                    {"_Turn", true},
                                    {"_Reach", true},
                                    {"_Far", true},
                                    {"_MirrorTex", true},
                                    {"_Unread", false},
                                    {"_ColorIntensity", false},
                                    {"u_Time", false}}) {
        EXPECT_EQ(material->HasProperty(name), has) << name;
    }
    // Read in the engine's own include.
    EXPECT_TRUE(Material::Create("Engine/Lit")->HasProperty("_ShadeColor"));
}

TEST_F(MaterialTest, FeedsArraysMatricesAndTextureSizes) {
    const auto material =
        MaterialOf("#pragma property _Map texture grey\n" +
                   MeshPass("_Turn * vec4(_Kernel[2].y, _Map_Size.x, texture(_Map, vec2(0.2)).r, 1.0)",
                            "uniform vec4 _Kernel[4], _Map_Size; uniform mat4 _Turn; uniform sampler2D _Map;"));
    AddQuad(material);
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), {0, 1, 0.5f}));
    material->SetVectorArray("_Kernel", std::array{Vector4(), Vector4(), Vector4(0.4f)});
    material->SetMatrix("_Turn", Math::Compose({}, {}, {2, 1, 1}));
    material->SetTexture("_Map", FourColors());
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), {0.8f, 0.5f, 1}));
}

TEST_F(MaterialTest, KeywordsAndLevelOfDetailChooseTheCode) {
    const std::string switches =
        "#if defined(RED) && !defined(DIM)\nconst float r = 1.0;\n#else\nconst float r = 0.0;\n#endif";
    const auto material = MaterialOf("#pragma lod 100\n" + MeshPass("vec4(0.0, 1.0, 0.0, 1.0)") + "#pragma lod 300\n" +
                                     MeshPass("vec4(r, 0.0, 1.0, 1.0)", switches));
    AddQuad(material);
    const auto shown = [&] { return Frame(), At(0, 0); };
    EXPECT_TRUE(Looks(shown(), kBlue));
    Shader::EnableKeyword("RED");
    EXPECT_TRUE(Looks(shown(), {1, 0, 1}));
    material->EnableKeyword("DIM");
    EXPECT_TRUE(Looks(shown(), kBlue));
    Shader::SetGlobalMaximumLod(200);
    EXPECT_TRUE(Looks(shown(), kGreen));
}

TEST_F(MaterialTest, VariantsThatTheNextFrameLeavesUnusedAreDroppedAndCompileAgainWhenDrawn) {
    const AllTrianglesSent withoutIdPrograms;
    const auto programs = [] { return Gpu::Name::Alive(Gpu::Name::Kind::Program); };
    const std::string switches = "#ifdef GREEN\nconst float g = 1.0;\n#else\nconst float g = 0.0;\n#endif";
    AddQuad(MaterialOf(MeshPass("vec4(0.0, g, 0.0, 1.0)", switches)), {-0.5f, 0, 0});
    const auto right = AddQuad(Paint(kRed), {0.5f, 0, 0});
    right->Owner().SetActive(false);
    Frame();
    const int left = programs();
    right->Owner().SetActive(true);
    Frame();
    const int plain = programs();
    Shader::EnableKeyword("GREEN");
    Frame();
    ASSERT_EQ(programs(), plain + 1);

    right->Owner().SetActive(false);
    Shader::DropVariantsUnusedByNextFrame();
    Frame();
    // Left: the variant without the keyword goes, that with it stays; right: all of it.
    EXPECT_EQ(programs(), left);
    EXPECT_TRUE(Looks(At(-0.5f, 0), kGreen));
    Frame();
    EXPECT_EQ(programs(), left) << "only the frame after the call decides";

    Shader::DisableKeyword("GREEN");
    right->Owner().SetActive(true);
    Frame();
    EXPECT_EQ(programs(), plain + 1);
    EXPECT_TRUE(Looks(At(-0.5f, 0), kBlack));
    EXPECT_TRUE(Looks(At(0.5f, 0), kRed));
}

// As a quality level that goes may come back: what the next frame leaves unused is set aside, not dropped, so that the
// level switched back to compiles nothing; of those set aside, the ones that drew last stay, up to the bound.
TEST_F(MaterialTest, VariantsSetAsideStayCompiledUpToABoundAndGoWithTheNextDrop) {
    const AllTrianglesSent withoutIdPrograms;
    const auto programs = [] { return Gpu::Name::Alive(Gpu::Name::Kind::Program); };
    const int variants = Shader::kSparePrograms + 2;
    std::string switches;
    for (int keyword = 0; keyword < variants; ++keyword) switches += fmt::format("#ifdef LEVEL{}\n#endif\n", keyword);
    AddQuad(MaterialOf(MeshPass("vec4(0.0, 1.0, 0.0, 1.0)", switches)));
    Frame();
    const int plain = programs();
    const auto drawAt = [this](int level) {
        Shader::EnableKeyword(fmt::format("LEVEL{}", level));
        Frame();
        Shader::DisableKeyword(fmt::format("LEVEL{}", level));
        return Graphics::LastFrame().programs;
    };
    for (int level = 0; level < variants; ++level) ASSERT_EQ(drawAt(level), 1);
    Frame();
    ASSERT_EQ(programs(), plain + variants);

    Shader::SetAsideVariantsUnusedByNextFrame();
    Frame();
    EXPECT_EQ(programs(), plain + Shader::kSparePrograms) << "the two drawn first went";
    EXPECT_EQ(drawAt(variants - 1), 0);
    EXPECT_EQ(drawAt(2), 0);
    EXPECT_EQ(drawAt(0), 1);
    EXPECT_TRUE(Looks(At(0, 0), kGreen));

    Shader::DropVariantsUnusedByNextFrame();
    Frame();
    EXPECT_EQ(programs(), plain);
}

// A script's single-byte locale makes letters of bytes above 127; a shader's words stay ASCII's, so the "ê" of a
// comment beside a test is no keyword that the code tests, and a material that sets it compiles no variant, which
// would define a name that the shader language refuses.
TEST_F(MaterialTest, LettersOfAScriptsSingleByteLocaleMakeNoKeywords) {
    const Testing::MadeLocale latin("de_DE", "ISO-8859-1");
    if (!latin.Made() || !std::setlocale(LC_CTYPE, latin.Name().c_str())) {
        GTEST_SKIP() << "no single-byte locale can be made here";
    }
    const AllTrianglesSent withoutIdPrograms;
    const auto programs = [] { return Gpu::Name::Alive(Gpu::Name::Kind::Program); };
    const std::string switches =
        "#ifdef GREEN /* gr\xC3\xBCn, \xC3\xAA */\nconst float g = 1.0;\n#else\nconst float g = 0.0;\n#endif";
    const auto material = MaterialOf(MeshPass("vec4(0.0, g, 0.0, 1.0)", switches));
    AddQuad(material);
    Frame();
    const int plain = programs();
    const LogCapture log;
    material->EnableKeyword("\xC3\xAA");
    Frame();
    EXPECT_EQ(programs(), plain);
    EXPECT_EQ(log.Errors(), std::vector<std::string>());
    EXPECT_TRUE(Looks(At(0, 0), kBlack));
}

// A stricter driver may refuse one variant alone. One that an effect's global keyword asks for used to take the object
// out of the picture while the effect was on, as the city's every house while it rained; so did one under the fog, the
// shadows, the lights or the lightmap that the renderer switches on by itself. It draws without them, and with its
// material's own keywords. The city's many variants that failed alike each logged the same fault.
TEST_F(MaterialTest, AnObjectWhoseVariantForTheScenesEffectsIsRefusedDrawsWithoutThem) {
    Lighting& lighting = Lighting::Current();
    const struct {
        const char* keyword;
        std::function<void(bool)> effect;
    } cases[] = {
        {"WET", [](bool on) { on ? Shader::EnableKeyword("WET") : Shader::DisableKeyword("WET"); }},
        {"FOG", [&lighting](bool on) { lighting.fog = on; }},
    };
    for (const auto& [keyword, effect] : cases) {
        SCOPED_TRACE(keyword);
        const LogCapture log;
        const std::string broken = fmt::format(
            "#ifdef {}\nconst float g = noSuchEffect;\n#else\nconst float g = 1.0;\n#endif\n"
            "#ifdef TINTED\nconst float r = 1.0;\n#else\nconst float r = 0.0;\n#endif",
            keyword);
        const auto shader = Shader::Create("#pragma shader \"Test\"\n" + MeshPass("vec4(r, g, 0.0, 1.0)", broken));
        const auto tinted = Material::Create(shader);
        tinted->EnableKeyword("TINTED");
        const auto plain = AddQuad(Material::Create(shader), {-0.5f, 0, 0});
        const auto tint = AddQuad(tinted, {0.5f, 0, 0});
        Frame();
        ASSERT_TRUE(Looks(At(-0.5f, 0), kGreen));
        effect(true);
        for (int frame = 0; frame < 3; ++frame) Frame();
        effect(false);
        EXPECT_TRUE(Looks(At(-0.5f, 0), kGreen)) << "drawn without the effect";
        EXPECT_TRUE(Looks(At(0.5f, 0), {1, 1, 0})) << "with the material's own keywords";
        EXPECT_EQ(log.Count("does not compile"), 1) << "once for both, not every frame";
        Frame();
        EXPECT_TRUE(Looks(At(-0.5f, 0), kGreen));
        plain->Owner().Destroy();
        tint->Owner().Destroy();
    }
}

// A draw gives textures to two kinds of sampler, on 15 units. A third kind, or a sixteenth sampler, was left on the
// first unit, where a driver refuses the draw for two kinds on one unit, every frame and without a word, or it read the
// first texture; the fault is now told once, and the object is drawn by no program, as one that does not compile.
TEST_F(MaterialTest, AShaderWithSamplersThatADrawCannotFeedIsToldOnceAndDrawsNothing) {
    std::string sixteen = "#ifdef FRAGMENT\n", sum = "vec4(0.0)";
    for (int i = 0; i < 16; ++i) {
        sixteen += fmt::format("uniform sampler2D _T{};\n", i);
        sum += fmt::format(" + texture(_T{}, vec2(0.5))", i);
    }
    const std::pair<std::string, std::string> cases[] = {
        {"texture(_Layers, vec3(0.5)) + texture(_Flat, vec2(0.5))",
         "#ifdef FRAGMENT\nuniform mediump sampler2DArray _Layers;\nuniform sampler2D _Flat;\n#endif"},
        {sum, sixteen + "#endif"},
    };
    for (const auto& [color, header] : cases) {
        const LogCapture log;
        const auto quad = AddQuad(MaterialOf(MeshPass(color, header)), {-0.5f, 0, 0});
        const auto neighbour = AddQuad(Paint(kGreen), {0.5f, 0, 0});
        Frame();
        Frame();
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR}) << header;
        EXPECT_EQ(log.Errors().size(), 1u) << header;
        EXPECT_TRUE(Looks(At(-0.5f, 0), kBlack));
        EXPECT_TRUE(Looks(At(0.5f, 0), kGreen));
        quad->Owner().Destroy();
        neighbour->Owner().Destroy();
    }
}

TEST_F(MaterialTest, MaterialsGoWithSubMeshesAndSpareOnesRedraw) {
    const auto halves = Mesh::Quad()->Clone();
    halves->Edit().subMeshes = {{0, 3}, {3, 3}};  // upper left, lower right
    const auto renderer = Add(halves, nullptr, {}, Vector3(2));
    const auto earlier = Paint(kGreen);
    renderer->SetSharedMaterials({nullptr, Paint(kRed), earlier, Paint(kBlue, "Engine/Additive")});
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0.5f), kBlack));
    EXPECT_TRUE(Looks(At(0.5f, -0.5f), {0, 1, 1}));
}

TEST_F(MaterialTest, PrivateCopiesAreMadeOnceAndLeaveNeighboursAlone) {
    const auto left = AddQuad(Paint(kRed), {-0.5f, 0, 0});
    const auto right = left->Owner().Instantiate({0.5f, 0, 0}, {})->GetComponent<MeshRenderer>();
    right->OwnMaterial()->SetMainColor(kGreen);
    for (Vector3& position : right->OwnMesh()->Edit().positions) position.y += 0.5f;
    EXPECT_EQ(right->OwnMaterial(), right->OwnMaterial());
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, -0.25f), kRed));
    EXPECT_TRUE(Looks(At(0.5f, -0.25f), kBlack));
    EXPECT_TRUE(Looks(At(0.5f, 0.75f), kGreen));
}

TEST_F(MaterialTest, BrokenAndDestroyedAssetsAreHarmless) {
    const LogCapture log;
    AddQuad(MaterialOf(MeshPass("nonsense")));
    AddQuad(Paint(kRed))->OwnMesh()->Edit().indices[0] = 99;
    const auto deadMesh = AddQuad(Paint(kRed))->OwnMesh();
    const auto deadMaterial = AddQuad(Paint(kRed))->SharedMaterial();
    const auto deadShader = AddQuad(MaterialOf(MeshPass("vec4(1.0)")))->SharedMaterial()->GetShader();
    const auto deadTexture = FourColors();
    AddQuad(Paint(kBlue), {0, 0, 1})->SharedMaterial()->SetMainTexture(deadTexture);
    Frame();
    for (Asset* asset :
         std::initializer_list<Asset*>{deadMesh.get(), deadMaterial.get(), deadShader.get(), deadTexture.get()})
        asset->Destroy();
    Frame();
    EXPECT_TRUE(Looks(At(-0.2f, -0.2f), kBlue));
    EXPECT_EQ(log.Count("o_Color = nonsense"), 1);
    EXPECT_EQ(log.Count("an index names no vertex"), 1);
    EXPECT_FALSE(Shader::Find("Test") == deadShader);
}

}  // namespace
}  // namespace Testing
