#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/graphics/MeshData.h"
#include "engine/motion/AnimationClip.h"
#include "tools/pack/Import.h"

namespace tinygltf {
class Model;
struct AnimationChannel;
struct AnimationSampler;
struct Primitive;
}  // namespace tinygltf

namespace Pack {

/// A glTF 2.0 file in the engine's terms: x is mirrored, since the format is right-handed, textures start at the
/// bottom, and colours are as the screen shows them. Whatever is wrong with the file is a `ContentError`.
///
/// Spread over GltfModel.cpp and GltfModelData.cpp (buffers).
class GltfModel {
public:
    GltfModel(Import& import, std::string path);
    ~GltfModel();

    /// The scene as a template's record, whose references name the assets that `AddAssets` makes.
    nlohmann::ordered_json Tree() const;
    /// Adds the meshes, materials, textures, clips and the template, each under its own name inside the file.
    void AddAssets() const;

private:
    void Parse();
    void FindPaths(int node, const std::string& parent);
    const std::vector<int>& RootNodes() const;
    nlohmann::ordered_json NodeOf(int index) const;
    std::string MaterialPath(int index) const;
    void AddMaterial(int index) const;
    void AddTexture(int image) const;

    Engine::MeshData MeshOf(int index) const;
    void Append(const tinygltf::Primitive& primitive, Engine::MeshData& mesh) const;
    std::vector<Engine::Matrix4> BindPoses(int mesh) const;
    Engine::AnimationClipData ClipOf(int index) const;
    Engine::AnimationTrack TrackOf(const tinygltf::AnimationChannel& channel,
                                   const tinygltf::AnimationSampler& sampler) const;

    /// An accessor's numbers, row after row.
    std::vector<double> Numbers(int accessor) const;
    /// Its rows, each filled up from `rest`.
    std::vector<Engine::Vector4> Rows(int accessor, const Engine::Vector4& rest = {}) const;

    template <class T>
    const T& At(const std::vector<T>& table, int index, const char* name) const {
        if (index < 0 || index >= std::ssize(table)) Fail(std::string(name) + ": there is no " + std::to_string(index));
        return table[index];
    }
    [[noreturn]] void Fail(const std::string& what) const { throw ContentError(m_path, what); }

    Import& m_import;
    std::string m_path;
    std::unique_ptr<tinygltf::Model> m_model;
    /// Of each node from the model's root; empty for a node outside the scene.
    std::vector<std::string> m_nodePaths;
    /// The nodes that are no node's child, for a file without scenes; found when first asked for.
    mutable std::vector<int> m_roots;
};

/// Linear red, green and blue as the screen shows them; alpha stays.
Engine::Vector4 ToScreenColor(const Engine::Vector4& linear);

}  // namespace Pack
