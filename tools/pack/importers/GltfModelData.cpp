// What a model keeps in its buffers: vertices, skins and clips.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include "engine/base/ByteReader.h"
#include "tools/pack/importers/GltfModel.h"
#include "tools/pack/importers/MotionImporters.h"

namespace Pack {
namespace {

using namespace Engine;

// The same mirroring that SetPose gives the template's nodes. The two must agree, or a node would
// jump when a clip starts to move it.
const Vector4 kMirrorPoint(-1, 1, 1, 1);
const Vector4 kMirrorRotation(1, -1, -1, 1);

// A normalized integer is a fraction of its type's largest value: for a signed byte 127 gives 1,
// and -128 gives about -1.008, which is held at -1. For an unsigned byte 51 gives 0.2.
template <class Integer>
double ReadInteger(ByteReader& reader, bool normalized) {
    const double number = reader.Read<Integer>();
    return normalized ? std::max(-1.0, number / std::numeric_limits<Integer>::max()) : number;
}

// Reads one component and moves the reader past it. The error for an unknown type is caught in
// Numbers, which adds the accessor's index.
double ReadNumber(ByteReader& reader, const tinygltf::Accessor& accessor) {
    switch (accessor.componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            return ReadInteger<int8_t>(reader, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return ReadInteger<uint8_t>(reader, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return ReadInteger<int16_t>(reader, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return ReadInteger<uint16_t>(reader, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return reader.Read<uint32_t>();
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return reader.Read<float>();
        default:
            throw FormatError("unknown componentType");
    }
}

// Scales the weights to a sum of 1: (2, 1, 1, 0) becomes (0.5, 0.25, 0.25, 0). Where they sum to
// nothing, the first joint takes the full weight, so that the vertex still follows a bone.
BoneWeights WeightsOf(const Vector4& joints, const Vector4& weights) {
    const float total = weights.x + weights.y + weights.z + weights.w;
    BoneWeights result;
    for (int i = 0; i < 4; ++i) {
        result.bones[i] = static_cast<uint16_t>(Math::ToInt(joints[i]));
        result.weights[i] = total > 0 ? weights[i] / total : i == 0;
    }
    return result;
}

/// Gives every corner of every face a vertex of its own, in the order of the indices, and says which vertex each was.
std::vector<uint32_t> Unshare(MeshData& part) {
    // For indices 0, 1, 2, 2, 1, 3 on four vertices the part ends with six vertices and the
    // indices 0 to 5, and the old indices are returned. Channels are read by index without a
    // check, so the part must have passed Fault before.
    std::vector<uint32_t> sources = std::move(part.indices);
    const auto take = [&sources](auto& channel) {
        if (channel.empty()) return;
        const auto shared = std::move(channel);
        // A vector that was moved from holds nothing that can be relied on, so it is cleared
        // before it is filled again.
        channel.clear();
        channel.reserve(sources.size());
        for (const uint32_t source : sources) channel.push_back(shared[source]);
    };
    take(part.positions);
    take(part.normals);
    take(part.tangents);
    take(part.colors);
    for (auto& uvs : part.uvs) take(uvs);
    part.indices.resize(sources.size());
    std::iota(part.indices.begin(), part.indices.end(), 0);
    return sources;
}

/// The faces again, turned away, on vertices of their own whose normals are reversed: the format draws and lights both
/// sides of a double-sided material, and the engine's materials draw front faces. Each triangle keeps its last corner.
void AddBackFaces(MeshData& part) {
    const size_t count = part.positions.size();
    const auto twice = [count](auto& channel) {
        if (channel.empty()) return;
        channel.resize(2 * count);
        // The copy comes after the resize, which may move the channel's memory. Vertex i then has
        // its twin at count + i.
        std::copy_n(channel.begin(), count, channel.begin() + static_cast<ptrdiff_t>(count));
    };
    twice(part.positions);
    twice(part.normals);
    twice(part.tangents);
    twice(part.colors);
    for (auto& uvs : part.uvs) twice(uvs);
    for (size_t i = count; i < part.normals.size(); ++i) part.normals[i] = -part.normals[i];
    // The tangent stays along the texture, so the bitangent's sign turns with the normal.
    for (size_t i = count; i < part.tangents.size(); ++i) part.tangents[i].w = -part.tangents[i].w;
    // Taken before the loop, which makes the list it reads from longer.
    const size_t front = part.indices.size();
    part.indices.reserve(2 * front);
    for (size_t i = 0; i + 2 < front; i += 3) {
        // With three vertices, the triangle 0, 1, 2 gains the triangle 4, 3, 5.
        for (const size_t corner : {i + 1, i, i + 2})
            part.indices.push_back(part.indices[corner] + static_cast<uint32_t>(count));
    }
}

/// Moves texture coordinates as a texture's transform says: scaled, then turned, then shifted.
void ApplyTextureTransform(std::vector<Vector4>& uvs, const tinygltf::Value& transform) {
    // Reads a plain number, or one element of an array. A missing key or element, or something
    // other than a number, gives rest, so an empty transform changes nothing.
    const auto number = [&](const char* key, int index, double rest) {
        const tinygltf::Value& value = transform.Get(key);
        const tinygltf::Value& part = value.IsArray() ? value.Get(index) : value;
        return part.IsNumber() ? part.GetNumberAsDouble() : rest;
    };
    const double turn = number("rotation", 0, 0), sin = std::sin(turn), cos = std::cos(turn);
    const Vector2 scale(number("scale", 0, 1), number("scale", 1, 1)),
        offset(number("offset", 0, 0), number("offset", 1, 0));
    for (Vector4& uv : uvs) {
        // A copy, since the second line below needs the old x after the first has replaced it.
        // With scale (2, 2), offset (0.5, 0) and no turn, (0.25, 0.5) becomes (1, 1).
        const Vector2 scaled = Vector2(uv) * scale;
        uv.x = static_cast<float>(cos * scaled.x + sin * scaled.y) + offset.x;
        uv.y = static_cast<float>(-sin * scaled.x + cos * scaled.y) + offset.y;
    }
}

nlohmann::ordered_json ToJson(const tinygltf::Value& value) {
    nlohmann::ordered_json json;
    if (value.IsBool()) return value.Get<bool>();
    // Integers are asked for before numbers in general, because an integer counts as a number too
    // and would come out as a fraction.
    if (value.IsInt()) return value.GetNumberAsInt();
    if (value.IsNumber()) return value.GetNumberAsDouble();
    if (value.IsString()) return value.Get<std::string>();
    // A value that is no array has length 0 and one that is no object has no keys, so at most one
    // of these loops runs. An empty array or object comes out as null.
    for (size_t i = 0; i < value.ArrayLen(); ++i) json.push_back(ToJson(value.Get(static_cast<int>(i))));
    for (const std::string& key : value.Keys()) json[key] = ToJson(value.Get(key));
    return json;
}

}  // namespace

std::vector<double> GltfModel::Numbers(int index) const {
    const tinygltf::Accessor& accessor = At(m_model->accessors, index, "accessors");
    const tinygltf::BufferView& view = At(m_model->bufferViews, accessor.bufferView, "bufferViews");
    // Format errors thrown while reading are caught below and passed on with the accessor's index,
    // so the message says where in the file to look.
    try {
        if (accessor.sparse.isSparse) throw FormatError("sparse data is not supported");
        // The stride is the view's own, or the packed size of a row if the view gives none; the
        // parser answers with a negative number when neither makes sense.
        const int stride = accessor.ByteStride(view);
        if (stride <= 0) throw FormatError("impossible byteStride");
        ByteReader buffer(At(m_model->buffers, view.buffer, "buffers").data);
        buffer.Skip(view.byteOffset);
        // A second reader over the view's bytes alone, because the accessor's offset counts from
        // the start of its view.
        ByteReader reader(buffer.ReadBytes(view.byteLength));

        std::vector<double> numbers;
        for (size_t row = 0; row < accessor.count; ++row) {
            // Seeking for each row steps over whatever is interleaved with it: with offset 12 and
            // stride 32, row 2 starts at byte 76.
            reader.Seek(accessor.byteOffset + row * stride);
            for (int left = tinygltf::GetNumComponentsInType(accessor.type); left > 0; --left) {
                numbers.push_back(ReadNumber(reader, accessor));
                // Refused here for all readers at once, so that positions, times and indices need
                // no such check of their own.
                if (!std::isfinite(numbers.back())) throw FormatError("a number is not finite");
            }
        }
        return numbers;
    } catch (const FormatError& error) {
        Fail(fmt::format("accessors[{}]: {}", index, error.what()));
    }
}

std::vector<Vector4> GltfModel::Rows(int accessor, const Vector4& rest) const {
    const std::vector<double> numbers = Numbers(accessor);
    // The accessor is indexed without a check because Numbers has just made it. An unknown type's
    // width of -1 turns into a huge unsigned number and is refused below along with matrices.
    const size_t width = tinygltf::GetNumComponentsInType(m_model->accessors[accessor].type);
    if (width > 4) Fail(fmt::format("accessors[{}]: expected scalars or vectors", accessor));
    // With three numbers to a row, number 4 lands in row 1 as its second component, and the fourth
    // component keeps the one from rest.
    std::vector<Vector4> rows(numbers.size() / width, rest);
    for (size_t i = 0; i < numbers.size(); ++i)
        rows[i / width][static_cast<int>(i % width)] = static_cast<float>(numbers[i]);
    return rows;
}

// Builds the primitive as a part of its own and then adds it to the mesh as one submesh. The
// mesh's bind poses must be set before, as they decide whether bone weights are read.
void GltfModel::Append(const tinygltf::Primitive& primitive, MeshData& mesh) const {
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES) Fail("meshes: only lists of triangles are supported");
    // An attribute that the primitive lacks gives an empty list, and so leaves its channel empty.
    const auto rows = [&](const std::string& name, const Vector4& rest = {}) {
        const auto found = primitive.attributes.find(name);
        return found == primitive.attributes.end() ? std::vector<Vector4>() : Rows(found->second, rest);
    };
    MeshData part;
    for (const Vector4& row : rows("POSITION")) part.positions.emplace_back(row * kMirrorPoint);
    for (const Vector4& row : rows("NORMAL")) part.normals.emplace_back(row * kMirrorPoint);
    // The bitangent is the cross product of normal and tangent times w. Mirroring reverses a cross
    // product, so w changes sign together with x.
    for (const Vector4& row : rows("TANGENT")) part.tangents.push_back(row * Vector4(-1, 1, 1, -1));
    for (const Vector4& row : rows("COLOR_0", Vector4(1))) part.colors.emplace_back(ToScreenColor(row));
    for (int channel = 0; channel < MeshData::kUvChannels; ++channel)
        part.uvs[channel] = rows(fmt::format("TEXCOORD_{}", channel));
    // Of the textures, the base colour's is kept, and shaders read it through the first set: that set becomes the
    // one the texture names, moved as its transform says.
    if (primitive.material >= 0) {
        const tinygltf::TextureInfo& base =
            At(m_model->materials, primitive.material, "materials").pbrMetallicRoughness.baseColorTexture;
        const auto transform = base.extensions.find("KHR_texture_transform");
        const tinygltf::Value* moves = transform == base.extensions.end() ? nullptr : &transform->second;
        // The transform may name a set of its own, which goes before the one that the texture
        // names.
        const int set =
            moves && moves->Get("texCoord").IsInt() ? moves->Get("texCoord").GetNumberAsInt() : base.texCoord;
        if (base.index >= 0 && set > 0 && set < MeshData::kUvChannels && !part.uvs[set].empty())
            part.uvs[0] = part.uvs[set];
        // Comes before the flip below, since the transform is meant for coordinates that start at
        // the top. After it, a shift in y would go the wrong way.
        if (moves) ApplyTextureTransform(part.uvs[0], *moves);
    }
    for (auto& uvs : part.uvs) {
        // Textures start at the bottom here, so 0.25 from the top becomes 0.75.
        for (Vector4& uv : uvs) uv = {uv.x, 1 - uv.y, 0, 0};
    }

    if (primitive.indices >= 0) {
        for (const double index : Numbers(primitive.indices)) part.indices.push_back(Math::ToInt(index));
    } else {
        part.indices.resize(part.positions.size());
        std::iota(part.indices.begin(), part.indices.end(), 0);
    }
    // Mirroring turns the winding over; the first two corners change places so that each triangle keeps its last one,
    // from which a faceted mesh's shader takes the face's own values.
    for (size_t i = 2; i < part.indices.size(); i += 3) std::swap(part.indices[i - 2], part.indices[i - 1]);
    // Checked before the steps below, which use the indices to reach into the channels.
    if (const std::string fault = part.Fault(); !fault.empty()) Fail("meshes: " + fault);
    // Which of the primitive's vertices each of the part's stands for.
    std::vector<uint32_t> sources(part.positions.size());
    std::iota(sources.begin(), sources.end(), 0);
    if (part.normals.empty()) {
        // The format asks for flat faces where it gives no normals, and has their tangents ignored.
        part.tangents.clear();
        // Without indices each corner already has a vertex of its own.
        if (primitive.indices >= 0) sources = Unshare(part);
        part.RecalculateNormals();
    }
    const bool doubleSided =
        primitive.material >= 0 && At(m_model->materials, primitive.material, "materials").doubleSided;
    if (doubleSided) {
        AddBackFaces(part);
        // A copy, because a vector must not be given a range of itself to insert. The back
        // vertices follow the front ones in the same order, so the sources simply repeat.
        const std::vector<uint32_t> front = sources;
        sources.insert(sources.end(), front.begin(), front.end());
    }

    // Taken before the vertices are added: if the mesh already has 24, the part's index 0 becomes
    // 24.
    const auto firstVertex = static_cast<uint32_t>(mesh.positions.size());
    mesh.subMeshes.push_back({static_cast<uint32_t>(mesh.indices.size()), static_cast<uint32_t>(part.indices.size())});
    mesh.AppendVertices(part, Matrix4(1));
    for (const uint32_t index : part.indices) mesh.indices.push_back(firstVertex + index);
    if (mesh.bindPoses.empty()) return;
    const std::vector<Vector4> joints = rows("JOINTS_0"), weights = rows("WEIGHTS_0");
    // Going through the sources gives the vertices made by Unshare and AddBackFaces the joints and
    // weights of the ones they were copied from.
    for (const uint32_t source : sources) {
        if (source < std::min(joints.size(), weights.size()))
            mesh.skin.push_back(WeightsOf(joints[source], weights[source]));
    }
}

// The first node that shows the mesh with a skin decides for the mesh. An empty result marks it as
// unskinned, and Append then adds no weights.
std::vector<Matrix4> GltfModel::BindPoses(int mesh) const {
    const auto user =
        std::ranges::find_if(m_model->nodes, [&](auto& node) { return node.mesh == mesh && node.skin >= 0; });
    if (user == m_model->nodes.end()) return {};
    const tinygltf::Skin& skin = At(m_model->skins, user->skin, "skins");
    // The format takes identity matrices where a skin gives none.
    std::vector<Matrix4> poses(skin.joints.size(), Matrix4(1));
    if (skin.inverseBindMatrices < 0) return poses;

    const std::vector<double> numbers = Numbers(skin.inverseBindMatrices);
    if (numbers.size() < 16 * poses.size()) Fail(fmt::format("skins[{}]: too few inverseBindMatrices", user->skin));
    Matrix4 mirror(1);
    mirror[0][0] = -1;
    // The mirror is its own inverse, so it is applied on both sides to carry the matrix over to
    // mirrored space. A shift of 3 along x becomes -3.
    for (size_t i = 0; i < poses.size(); ++i) poses[i] = mirror * Matrix4(glm::make_mat4(&numbers[16 * i])) * mirror;
    return poses;
}

MeshData GltfModel::MeshOf(int index) const {
    MeshData mesh;
    // Must come before the primitives, because Append looks at the bind poses.
    mesh.bindPoses = BindPoses(index);
    for (const tinygltf::Primitive& primitive : m_model->meshes[index].primitives) Append(primitive, mesh);
    if (const std::string fault = mesh.Fault(); !fault.empty()) Fail(fmt::format("meshes[{}]: {}", index, fault));
    return mesh;
}

AnimationTrack GltfModel::TrackOf(const tinygltf::AnimationChannel& channel,
                                  const tinygltf::AnimationSampler& sampler) const {
    AnimationTrack track{.path = At(m_nodePaths, channel.target_node, "nodes"),
                         .property = channel.target_path == "translation" ? "position" : channel.target_path};
    if (sampler.interpolation == "STEP") track.interpolation = AnimationTrack::Interpolation::Step;
    for (const double time : Numbers(sampler.input)) track.times.push_back(static_cast<float>(time));

    // A spline's key is its value between two tangents; only the value is kept.
    const size_t stride = sampler.interpolation == "CUBICSPLINE" ? 3 : 1;
    const Vector4 mirror = track.IsRotation()             ? kMirrorRotation
                           : track.property == "position" ? kMirrorPoint
                                                          : Vector4(1);
    const std::vector<Vector4> rows = Rows(sampler.output);
    // A spline's rows are in-tangent, value, out-tangent, so the values are rows 1, 4, 7 and on;
    // other samplers start at row 0 and take each one.
    for (size_t i = stride / 2; i < rows.size(); i += stride) track.values.push_back(rows[i] * mirror);
    // Refusing an empty track here is what lets ClipOf read the last time. Equal neighbouring
    // times pass.
    if (track.times.empty() || track.times.size() != track.values.size() || !std::ranges::is_sorted(track.times)) {
        Fail("animations: a sampler needs a value for each time, and the times in order");
    }
    return track;
}

AnimationClipData GltfModel::ClipOf(int index) const {
    const tinygltf::Animation& animation = m_model->animations[index];
    const JsonField extras(ToJson(animation.extras), fmt::format("{}: animations[{}].extras", m_path, index));
    // What the animation's own extras say goes before the setting for the whole model, and without
    // either the clip does not loop.
    AnimationClipData clip{.loop = extras["loop"].Bool(m_import.Setting("loop").Bool(false)),
                           .events = ReadAnimationEvents(extras["events"])};
    for (const tinygltf::AnimationChannel& channel : animation.channels) {
        // The engine has no morph targets, and a node outside the scene is not in the template.
        if (channel.target_path == "weights" || At(m_nodePaths, channel.target_node, "nodes").empty()) continue;
        clip.tracks.push_back(TrackOf(channel, At(animation.samplers, channel.sampler, "samplers")));
        // The clip lasts until the latest key of its tracks: tracks that end at 1.5 and 2 give 2.
        clip.length = std::max(clip.length, clip.tracks.back().times.back());
    }
    return clip;
}

}  // namespace Pack
