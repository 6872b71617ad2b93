/*
 * Parses a glTF 2.0 model, text or binary, and turns it into engine assets: an object template,
 * meshes, materials, textures and clips. The constructor parses, then makes names distinct, then
 * gives a path to each node that the roots reach; the order matters because paths and references
 * are built from the final names. AddAssets stores the results under those names, and Tree builds
 * the template's record, whose references are spelled to match: the file's path, "#", the name.
 * Vertices and keys come from MeshOf and ClipOf, which read the parsed model's buffers.
 */
#include "tools/pack/importers/GltfModel.h"

#include <algorithm>
#include <numeric>
#include <set>

#include <fmt/format.h>
#include <glm/gtc/color_space.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include "engine/assets/ContentPath.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Text.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "tools/pack/Importer.h"
#include "tools/pack/Reflected.h"
#include "tools/pack/importers/TextureImporter.h"

namespace Pack {
namespace {

using namespace Engine;
using nlohmann::ordered_json;

constexpr std::string_view kDefaultMaterial = "builtin/lit";

/// Gives each of some entries, by their indices, a name that differs from the others' and can stand in a path.
template <class Entries>
void MakeNamesDistinct(Entries& entries, std::string_view fallback, const std::vector<int>& among) {
    // Names are compared in lower case, so "Door" at index 0 and "door" at index 1 clash, and the
    // second becomes "door_1". The suffix is added again until the name is free.
    std::set<std::string> taken;
    for (const int i : among) {
        // An index outside the table is passed over here; for a node's child, FindPaths reports it
        // when it gets there.
        if (i < 0 || static_cast<size_t>(i) >= entries.size()) continue;
        std::string& name = entries[i].name;
        // A slash would read as one more step in a node's path, so "a/b" becomes "a_b".
        name = name.empty() ? std::string(fallback) : Text::Replace(name, "/", "_");
        while (!taken.insert(Text::ToLower(name)).second) name += fmt::format("_{}", i);
    }
}

// Names become distinct within one table only: a mesh and a material of the same model may still
// share one.
template <class Entries>
void MakeNamesDistinct(Entries& entries, std::string_view fallback) {
    std::vector<int> all(entries.size());
    std::iota(all.begin(), all.end(), 0);
    MakeNamesDistinct(entries, fallback, all);
}

// Folds the steps of a relative reference without touching the disk: "models/../textures/a.png"
// becomes "textures/a.png".
std::string ContentPathOf(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().generic_string();
}

/// Buffers and pictures beside the model are read as content, so that they count as its inputs.
tinygltf::FsCallbacks FilesOf(Import& import) {
    tinygltf::FsCallbacks files{};
    files.FileExists = [](const std::string& path, void* from) {
        return static_cast<Import*>(from)->Exists(ContentPathOf(path));
    };
    files.ExpandFilePath = [](const std::string& path, void*) { return path; };
    files.ReadWholeFile = [](Bytes* bytes, std::string*, const std::string& path, void* from) {
        *bytes = static_cast<Import*>(from)->Read(ContentPathOf(path));
        return true;
    };
    // The callbacks capture nothing and get the import back through this pointer, so the import
    // must outlive the parser that holds them.
    files.user_data = &import;
    return files;
}

// Stands in for the parser's own picture decoding: the image keeps the bytes of the PNG or JPEG
// file, not pixels, and AddTexture decodes them. Returning true leaves a broken picture to be
// reported there, by its index.
bool KeepEncoded(tinygltf::Image* image, int, std::string*, std::string*, int, int, const unsigned char* bytes,
                 int size, void*) {
    image->image.assign(bytes, bytes + size);
    return true;
}

// Components that the file leaves out come from rest: {2, 3} over (1, 1, 1, 1) gives (2, 3, 1, 1).
// Numbers past the fourth are dropped.
Vector4 VectorOf(const std::vector<double>& numbers, Vector4 rest) {
    for (int i = 0; i < std::min<int>(4, std::ssize(numbers)); ++i) rest[i] = static_cast<float>(numbers[i]);
    return rest;
}

// Writes just the parts of the pose that differ from the resting one. Tree counts on this: a node
// that stands still at the origin must add no keys here.
void SetPose(const tinygltf::Node& node, ordered_json& record) {
    Vector3 position(VectorOf(node.translation, {}));
    Vector3 scale(VectorOf(node.scale, Vector4(1)));
    const Vector4 q = VectorOf(node.rotation, {0, 0, 0, 1});
    // The quaternion's constructor takes w first, while the format and the record both put it
    // last.
    Quaternion rotation(q.w, q.x, q.y, q.z);
    // A matrix takes the place of the three separate parts; the skew and perspective found in it
    // are dropped, as the record has no room for them.
    if (node.matrix.size() == 16) {
        Vector3 skew;
        Vector4 perspective;
        glm::decompose(Matrix4(glm::make_mat4(node.matrix.data())), scale, rotation, position, skew, perspective);
    }
    if (position != Vector3(0)) record["position"] = {-position.x, position.y, position.z};
    // Mirroring x reverses turns about y and z and leaves those about x. A quarter turn about y,
    // (0, 0.707, 0, 0.707), is written as (0, -0.707, 0, 0.707).
    if (rotation != Quaternion(1, 0, 0, 0)) record["rotation"] = {rotation.x, -rotation.y, -rotation.z, rotation.w};
    if (scale != Vector3(1)) record["scale"] = {scale.x, scale.y, scale.z};
}

/// The sampling that a model's sampler asks for, in the engine's terms: one wrap for both directions, the first's.
void TakeSampling(const tinygltf::Sampler& sampler, Import& import, TextureData& texture) {
    // These are OpenGL's numbers, which the format uses for samplers. The minifying filters from
    // 9984 to 9987 are the ones that read mipmaps.
    constexpr int kNearest = 9728, kNearestMipmapLinear = 9986, kLinearMipmapLinear = 9987, kFirstMipmap = 9984;
    constexpr int kClamp = 33071, kMirror = 33648;
    // What the model's settings give stands.
    if (!import.Setting("wrap")) {
        texture.wrap = sampler.wrapS == kClamp    ? TextureWrap::Clamp
                       : sampler.wrapS == kMirror ? TextureWrap::Mirror
                                                  : TextureWrap::Repeat;
    }
    const bool mipmaps = sampler.minFilter >= kFirstMipmap && sampler.minFilter <= kLinearMipmapLinear;
    // The parser leaves a filter that the file does not give at -1, and then the texture keeps the
    // mipmaps it came with.
    if (!import.Setting("mipmaps") && sampler.minFilter >= 0) texture.mipmaps = mipmaps;
    if (import.Setting("filter")) return;
    // Nearest magnification decides first: with 9728 for magnifying and 9987 for minifying the
    // texture is still Point.
    if (sampler.magFilter == kNearest) {
        texture.filter = TextureFilter::Point;
    } else if (sampler.minFilter == kLinearMipmapLinear || sampler.minFilter == kNearestMipmapLinear) {
        // Both of these minifying filters blend between neighbouring mipmaps, which is what sets
        // trilinear apart from bilinear.
        texture.filter = TextureFilter::Trilinear;
    } else if (sampler.magFilter >= 0 || sampler.minFilter >= 0) {
        texture.filter = TextureFilter::Bilinear;
    }
}

const Importer kModel({".gltf", ".glb"}, [](Import& import) { GltfModel(import, import.Path()).AddAssets(); });
// A buffer gives no asset of its own; the model that names it reads it through FilesOf.
const Importer kBuffer({".bin"}, [](Import&) {});

}  // namespace

// Follows the sRGB curve, so a linear 0.5 becomes about 0.735. Channels are clamped to the range
// from 0 to 1 first, so brighter colours end at 1.
Vector4 ToScreenColor(const Vector4& linear) {
    constexpr float kGamma = 2.4f;
    return glm::convertLinearToSRGB(linear, kGamma);
}

GltfModel::GltfModel(Import& import, std::string path)
    : m_import(import), m_path(std::move(path)), m_model(std::make_unique<tinygltf::Model>()) {
    Parse();
    // A node's name need differ only from its siblings' for each object to have a path of its own. The same name in
    // another branch stays as it was written, since what finds an object by name asks for the name the model gives.
    MakeNamesDistinct(m_model->nodes, "Node", RootNodes());
    for (const tinygltf::Node& node : m_model->nodes) MakeNamesDistinct(m_model->nodes, "Node", node.children);
    // From here on these names are fixed: they are the part after "#" in the references that
    // NodeOf, MaterialPath and AddMaterial write.
    MakeNamesDistinct(m_model->meshes, "Mesh");
    MakeNamesDistinct(m_model->materials, "Material");
    MakeNamesDistinct(m_model->images, "Texture");
    MakeNamesDistinct(m_model->animations, "Clip");
    m_nodePaths.resize(m_model->nodes.size());
    for (const int node : RootNodes()) FindPaths(node, {});
}

// Defined here because the header only declares tinygltf::Model, and the unique_ptr needs the
// whole type to delete it.
GltfModel::~GltfModel() = default;

void GltfModel::Parse() {
    const Bytes file = m_import.Read(m_path);
    const std::string folder(ContentPath::Folder(m_path));
    tinygltf::TinyGLTF parser;
    parser.SetFsCallbacks(FilesOf(m_import));
    parser.SetImageLoader(KeepEncoded, nullptr);
    std::string error, warning;
    const auto size = static_cast<unsigned>(file.size());
    // The first four bytes decide between binary and text, not the extension. The folder is what
    // the file's relative references start from.
    const bool parsed =
        AsText(file).starts_with("glTF")
            ? parser.LoadBinaryFromMemory(m_model.get(), &error, &warning, file.data(), size, folder)
            : parser.LoadASCIIFromString(m_model.get(), &error, &warning, AsText(file).data(), size, folder);
    if (!parsed) Fail("not a glTF 2.0 model: " + Text::Replace(Text::Trim(error), "\n", " "));
    // Quantized attributes are read as any others are.
    constexpr std::string_view kSupported[] = {"KHR_materials_unlit", "KHR_mesh_quantization", "KHR_texture_transform"};
    // Only required extensions stop the import; the format lets a reader ignore those that a file
    // merely uses.
    for (const std::string& extension : m_model->extensionsRequired) {
        if (std::ranges::find(kSupported, extension) == std::end(kSupported))
            Fail(fmt::format("extensionsRequired: {} is not supported", extension));
    }
}

const std::vector<int>& GltfModel::RootNodes() const {
    // Without a default scene the parser gives -1, which becomes 0, the first scene.
    if (!m_model->scenes.empty()) return At(m_model->scenes, std::max(0, m_model->defaultScene), "scenes").nodes;
    // A file without scenes holds its nodes all the same: those that are no node's child are the roots.
    if (m_roots.empty()) {
        std::vector<bool> isChild(m_model->nodes.size());
        for (const tinygltf::Node& node : m_model->nodes) {
            for (const int child : node.children) {
                if (child >= 0 && static_cast<size_t>(child) < isChild.size()) isChild[child] = true;
            }
        }
        for (size_t node = 0; node < isChild.size(); ++node) {
            if (!isChild[node]) m_roots.push_back(static_cast<int>(node));
        }
    }
    return m_roots;
}

void GltfModel::FindPaths(int index, const std::string& parent) {
    const tinygltf::Node& node = At(m_model->nodes, index, "nodes");
    // Names are never empty by now, so a path that is already set means a second visit. This also
    // ends a cycle: with 0 holding 1 and 1 holding 0, the path of 0 is set before its children are
    // followed, and the return to it fails.
    if (!m_nodePaths[index].empty()) Fail(fmt::format("nodes[{}]: it has two parents", index));
    m_nodePaths[index] = parent + node.name;
    for (const int child : node.children) FindPaths(child, m_nodePaths[index] + "/");
}

ordered_json GltfModel::Tree() const {
    ordered_json root = {{"children", ordered_json::array()}};
    for (const int node : RootNodes()) root["children"].push_back(NodeOf(node));
    // A lone mesh that stands still at the origin needs no object around it.
    if (m_model->nodes.size() == 1 && m_model->animations.empty() && root["children"].size() == 1) {
        // A size of two means a name and components, so no pose and no children. Animated models
        // keep the node, since their tracks find it by its path. The copy is needed because root
        // is overwritten while its own child is the source.
        const ordered_json only = root["children"][0];
        if (only.size() == 2 && only.contains("components")) root = only;
    }
    // Set last, so that the file's name also replaces that of a node that has become the root.
    root["name"] = ContentPath::Stem(m_path);
    return root;
}

ordered_json GltfModel::NodeOf(int index) const {
    // Needs no check of the index and no guard against cycles: FindPaths has walked the same nodes
    // from the constructor.
    const tinygltf::Node& node = m_model->nodes[index];
    ordered_json record = {{"name", node.name}};
    SetPose(node, record);
    if (node.mesh >= 0) {
        const tinygltf::Mesh& mesh = At(m_model->meshes, node.mesh, "meshes");
        ordered_json& renderer = record["components"][node.skin >= 0 ? "SkinnedRenderer" : "MeshRenderer"];
        renderer["mesh"] = m_path + "#" + mesh.name;
        // One material for each primitive, in order, to match the submeshes that Append adds one
        // by one.
        for (const auto& primitive : mesh.primitives) renderer["materials"].push_back(MaterialPath(primitive.material));
        // The bones keep the order of the skin's joints, because the vertices' joint numbers and
        // the bind poses count in that order.
        for (const int joint : node.skin >= 0 ? At(m_model->skins, node.skin, "skins").joints : std::vector<int>()) {
            renderer["bones"].push_back(At(m_nodePaths, joint, "nodes"));
        }
    }
    for (const int child : node.children) record["children"].push_back(NodeOf(child));
    return record;
}

std::string GltfModel::MaterialPath(int index) const {
    if (index < 0) return std::string(kDefaultMaterial);
    const tinygltf::Material& material = At(m_model->materials, index, "materials");
    // A material whose extras name an asset stands for that asset, found relative to the model.
    // AddMaterial leaves out the same ones, so the two tests must stay alike.
    if (!material.extras.Has("asset")) return m_path + "#" + material.name;
    return Import::Resolve(material.extras.Get("asset").Get<std::string>(), m_path);
}

void GltfModel::AddMaterial(int index) const {
    const tinygltf::Material& source = m_model->materials[index];
    if (source.extras.Has("asset")) return;
    const bool lit = !source.extensions.contains("KHR_materials_unlit");
    // Gives "Engine/Lit", "Engine/LitTransparent", "Engine/Unlit" or "Engine/UnlitTransparent".
    MaterialData material{.shaderName = fmt::format("Engine/{}{}", lit ? "Lit" : "Unlit",
                                                    source.alphaMode == "BLEND" ? "Transparent" : "")};
    material.values = {{"_Color", ToScreenColor(VectorOf(source.pbrMetallicRoughness.baseColorFactor, Vector4(1)))},
                       {"_Emission", ToScreenColor(VectorOf(source.emissiveFactor, {}))},
                       {"_Cutoff", {source.alphaCutoff, 0, 0, 0}}};
    if (source.alphaMode == "MASK") material.keywords.emplace_back("CUTOUT");
    if (const int texture = source.pbrMetallicRoughness.baseColorTexture.index; texture >= 0) {
        const int image = At(m_model->textures, texture, "textures").source;
        // The reference names the picture, not the texture entry, since AddTexture makes one asset
        // for each picture.
        material.textures.emplace_back("_MainTex", m_path + "#" + At(m_model->images, image, "images").name);
    }
    m_import.AddInner(source.name, Material::kKind, Stored(material));
}

void GltfModel::AddTexture(int index) const {
    std::optional<Image> image = Image::Decode(m_model->images[index].image);
    if (!image) Fail(fmt::format("images[{}]: not a PNG or JPEG picture", index));
    TextureData texture = TextureOf(m_import, std::move(*image));
    // A picture that two textures share with different samplers is sampled as the first of them asks.
    const auto user = std::ranges::find_if(
        m_model->textures, [&](const tinygltf::Texture& each) { return each.source == index && each.sampler >= 0; });
    if (user != m_model->textures.end())
        TakeSampling(At(m_model->samplers, user->sampler, "samplers"), m_import, texture);
    m_import.AddInner(m_model->images[index].name, Texture::kKind, Stored(texture));
}

void GltfModel::AddAssets() const {
    const tinygltf::Model& model = *m_model;
    m_import.AddInner(ContentPath::Stem(m_path), ObjectTemplate::kKind,
                      StoreReflected(m_import, ObjectTemplate::kKind, Tree()));
    // The loops go over the whole tables, so a mesh or material that no node uses still becomes an
    // asset.
    for (int i = 0; i < std::ssize(model.meshes); ++i)
        m_import.AddInner(model.meshes[i].name, Mesh::kKind, Stored(MeshOf(i)));
    for (int i = 0; i < std::ssize(model.materials); ++i) AddMaterial(i);
    for (int i = 0; i < std::ssize(model.images); ++i) AddTexture(i);
    for (int i = 0; i < std::ssize(model.animations); ++i) {
        m_import.AddInner(model.animations[i].name, AnimationClip::kKind, Stored(ClipOf(i)));
    }
}

}  // namespace Pack
