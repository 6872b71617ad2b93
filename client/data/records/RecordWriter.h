#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/base/Bytes.h"

namespace GameFramework::Data {

/// Builds a MessagePack document. Integers and headers take their shortest form; floats are always float32.
class RecordWriter {
public:
    void WriteNil();
    void WriteBool(bool value);
    void WriteInteger(std::int64_t value);
    void WriteFloat(float value);
    void WriteText(std::string_view text);
    void WriteArrayHeader(std::size_t count);
    void WriteMapHeader(std::size_t count);

    Engine::Bytes Finish() && { return std::move(m_document); }

private:
    Engine::Bytes m_document;
};

}  // namespace GameFramework::Data
