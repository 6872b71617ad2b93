#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/graphics/PropertyId.h"

namespace Engine {

class Texture;

/// Values of shader properties, by id. A draw looks for each value in its own block, then in its material, then
/// among the globals. In an instanced draw, entry i of an array feeds the shader's PER_INSTANCE input of that name.
/// A getter answers zero, identity or none for a property that is not set.
class PropertyBlock {
public:
    struct Value {
        PropertyId id;
        /// Floats in one element of `array`: 1, 4 or 16. Zero for a single number, vector or texture.
        uint8_t stride = 0;
        Vector4 vector{0.0f};
        std::vector<float> array;
        std::shared_ptr<Texture> texture;

        bool operator==(const Value&) const = default;
    };

    void SetFloat(PropertyId id, float value);
    void SetInt(PropertyId id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetVector(PropertyId id, const Vector4& value);
    void SetColor(PropertyId id, const Color& value);
    void SetMatrix(PropertyId id, const Matrix4& value);
    void SetTexture(PropertyId id, std::shared_ptr<Texture> texture);
    void SetFloatArray(PropertyId id, std::span<const float> values);
    void SetVectorArray(PropertyId id, std::span<const Vector4> values);
    void SetMatrixArray(PropertyId id, std::span<const Matrix4> values);

    float GetFloat(PropertyId id) const { return GetVector(id).x; }
    int GetInt(PropertyId id) const { return static_cast<int>(GetFloat(id)); }
    Vector4 GetVector(PropertyId id) const;
    Color GetColor(PropertyId id) const;
    Matrix4 GetMatrix(PropertyId id) const;
    std::shared_ptr<Texture> GetTexture(PropertyId id) const;
    std::vector<float> GetFloatArray(PropertyId id) const;
    std::vector<Vector4> GetVectorArray(PropertyId id) const;

    /// The pointer goes stale when another property is first set.
    const Value* Find(PropertyId id) const {
        for (const Value& value : m_values) {
            if (value.id >= id) return value.id == id ? &value : nullptr;
        }
        return nullptr;
    }
    bool Has(PropertyId id) const { return Find(id) != nullptr; }
    void Remove(PropertyId id);
    void Clear() { m_values.clear(); }
    bool IsEmpty() const { return m_values.empty(); }
    std::span<const Value> Values() const { return m_values; }

    bool operator==(const PropertyBlock&) const = default;

private:
    Value& Overwrite(PropertyId id);
    void SetArray(PropertyId id, const float* floats, size_t count, uint8_t stride);

    std::vector<Value> m_values;  ///< Ordered by id.
};

}  // namespace Engine
