#pragma once

#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/GpuName.h"
#include "engine/graphics/PropertyBlock.h"
#include "engine/graphics/internal/Gpu.h"

namespace Engine::Gpu {

/// The top three rows of an object's matrix: all that a shader needs of it.
struct ObjectRows {
    Vector4 rows[3];

    ObjectRows() = default;
    explicit ObjectRows(const Matrix4& m)
        : rows{{m[0][0], m[1][0], m[2][0], m[3][0]},
               {m[0][1], m[1][1], m[2][1], m[3][1]},
               {m[0][2], m[1][2], m[2][2], m[3][2]}} {}
};

/// What the renderer itself gives to shaders. All the names start with "u_".
PropertyBlock& EngineValues();

/// What a program's vertex stage calls the main function of its code, which a main of the program's own calls before
/// it scales the clip position (`GuardViewport`). Code that wraps main in a function of its own names its wrapper so.
inline constexpr const char* kVertexStageMain = "VertexStage";

/// The places where a draw looks for the value of a property.
struct PropertySources {
    const PropertyBlock* block = nullptr;
    const PropertyBlock* material = nullptr;
    const PropertyBlock* defaults = nullptr;  ///< For a shader that is not the material's own.

    const PropertyBlock::Value* Find(PropertyId id, bool isEngineValue = false) const;
};

/// One compiled variant of a shader pass. It remembers its uniforms' values and sends only those that change.
class WordHash;

class Program {
public:
    struct InstanceInput {
        PropertyId id;
        GLuint location;
        bool isEngineValue;
    };

    /// The faults of a pass already logged: its variants that fail alike are told of once.
    using ToldFaults = std::set<std::string>;

    /// Compiles and links, and logs a failure under `label` unless `told` has it. `defaults` gives unset textures
    /// their colours. `fragmentCode`, if any, is the fragment stage in place of `code`'s.
    Program(const std::string& label, const std::string& definitions, const std::string& code,
            const PropertyBlock& defaults, ToldFaults& told, const std::string& fragmentCode = {});

    bool Failed() const { return m_failed; }
    /// True when the context that it was compiled in has closed.
    bool IsLost() const { return !m_failed && !m_program; }

    void Use(const PropertySources& sources, const Matrix4& object);
    std::span<const InstanceInput> InstanceInputs() const { return m_instanceInputs; }
    /// Appends the values, not textures, that the program reads.
    void AddValuesRead(std::vector<PropertyId>& ids) const;
    /// Adds to `hash` every value and texture that a draw with these sources and the engine's values as they stand
    /// gives the program, a texture by what it is and its revision. False where a texture is a picture that is drawn
    /// into (a render texture, a camera's depth, the shadow map), which changes unseen.
    bool HashInputs(const PropertySources& sources, WordHash& hash) const;

private:
    struct Uniform {
        PropertyId id;
        GLint location = -1;
        GLenum type = 0;
        int count = 1;
        bool isEngineValue = false;
        PropertyId sizeOf;  ///< For NAME_Size, the texture NAME.
        Vector4 unset{0.0f};
        Vector4 sent{0.0f};
        std::vector<float> sentArray;
    };

    struct Sampler {
        PropertyId id;
        GLenum type = 0;
        bool isEngineValue = false;
        std::shared_ptr<Texture> unset;
    };

    /// What keeps it from linking, or nothing.
    std::string Link(const std::string& definitions, const std::string& code, const std::string& fragmentCode);
    /// What keeps a draw from feeding the program's samplers, or nothing.
    std::string FindUniforms(const PropertyBlock& defaults);
    /// What keeps the uniform from being fed, or nothing.
    std::string AddUniform(std::string name, GLenum type, int count, const PropertyBlock& defaults);
    static void SendVector(Uniform& uniform, const PropertySources& sources);
    static void SendArray(Uniform& uniform, const PropertySources& sources);

    Name m_program{Name::Kind::Program};
    bool m_failed = false;
    GLint m_objectRows = -1;
    GLint m_clipScale = -1;
    float m_sentClipScale = 0.0f;  ///< Nothing sent yet.
    std::vector<Uniform> m_vectors;
    std::vector<Uniform> m_arrays;    ///< And matrices.
    std::vector<Sampler> m_samplers;  ///< By texture unit.
    std::vector<InstanceInput> m_instanceInputs;
};

}  // namespace Engine::Gpu
