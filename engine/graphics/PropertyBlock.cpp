/*
 * Keeps shader values in one vector sorted by property id, with a single entry for each id. The
 * setters all pass through Overwrite, which blanks the entry before the new value goes in, and
 * matrices and arrays share one flat float store. The getters look entries up with Find.
 */
#include "engine/graphics/PropertyBlock.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

namespace Engine {

PropertyBlock::Value& PropertyBlock::Overwrite(PropertyId id) {
    // Inserting at the lower bound keeps the ids ascending, and Find relies on that when it stops
    // at the first id that is not smaller.
    auto place = std::ranges::lower_bound(m_values, id, {}, &Value::id);
    if (place == m_values.end() || place->id != id) place = m_values.emplace(place);
    place->id = id;
    // The entry may have held another kind of value, and leftovers would show in the getters and
    // in comparisons.
    place->stride = 0;
    place->vector = Vector4(0.0f);
    place->array.clear();
    place->texture.reset();
    return *place;
}

void PropertyBlock::SetArray(PropertyId id, const float* floats, size_t count, uint8_t stride) {
    Value& value = Overwrite(id);
    value.stride = stride;
    // Three vectors at stride 4 copy 12 floats. An empty span still leaves an entry, so Has
    // answers true.
    value.array.assign(floats, floats + count * stride);
    // A shader that asks for one value gets the first.
    if (count > 0) std::copy_n(floats, std::min<int>(stride, 4), glm::value_ptr(value.vector));
}

void PropertyBlock::SetFloat(PropertyId id, float value) {
    Overwrite(id).vector.x = value;
}

void PropertyBlock::SetVector(PropertyId id, const Vector4& value) {
    Overwrite(id).vector = value;
}

void PropertyBlock::SetColor(PropertyId id, const Color& value) {
    SetVector(id, {value.r, value.g, value.b, value.a});
}

void PropertyBlock::SetMatrix(PropertyId id, const Matrix4& value) {
    SetMatrixArray(id, {&value, 1});
}

void PropertyBlock::SetTexture(PropertyId id, std::shared_ptr<Texture> texture) {
    Overwrite(id).texture = std::move(texture);
}

void PropertyBlock::SetFloatArray(PropertyId id, std::span<const float> values) {
    SetArray(id, values.data(), values.size(), 1);
}

void PropertyBlock::SetVectorArray(PropertyId id, std::span<const Vector4> values) {
    SetArray(id, reinterpret_cast<const float*>(values.data()), values.size(), 4);
}

void PropertyBlock::SetMatrixArray(PropertyId id, std::span<const Matrix4> values) {
    SetArray(id, reinterpret_cast<const float*>(values.data()), values.size(), 16);
}

Vector4 PropertyBlock::GetVector(PropertyId id) const {
    const Value* value = Find(id);
    return value ? value->vector : Vector4(0.0f);
}

Color PropertyBlock::GetColor(PropertyId id) const {
    const Vector4 value = GetVector(id);
    return {value.x, value.y, value.z, value.w};
}

Matrix4 PropertyBlock::GetMatrix(PropertyId id) const {
    const Value* value = Find(id);
    // Fewer than 16 floats, as after SetFloat or SetVector, give the identity; a longer array
    // gives its first matrix.
    return value && value->array.size() >= 16 ? glm::make_mat4(value->array.data()) : Matrix4(1.0f);
}

std::shared_ptr<Texture> PropertyBlock::GetTexture(PropertyId id) const {
    const Value* value = Find(id);
    return value ? value->texture : nullptr;
}

std::vector<float> PropertyBlock::GetFloatArray(PropertyId id) const {
    const Value* value = Find(id);
    return value ? value->array : std::vector<float>();
}

std::vector<Vector4> PropertyBlock::GetVectorArray(PropertyId id) const {
    std::vector<Vector4> vectors;
    if (const Value* value = Find(id)) {
        // Floats left over after the last full four are dropped: six floats give one vector.
        for (size_t i = 0; i + 4 <= value->array.size(); i += 4) vectors.push_back(glm::make_vec4(&value->array[i]));
    }
    return vectors;
}

void PropertyBlock::Remove(PropertyId id) {
    std::erase_if(m_values, [id](const Value& value) { return value.id == id; });
}

}  // namespace Engine
