/*
 * Appends MessagePack values to one growing buffer, mostly through a short-lived msgpack packer.
 * Nothing tracks nesting, so after a header the caller must write exactly the announced number of
 * elements, or a key and a value for each map entry.
 */
#include "client/data/records/RecordWriter.h"

#include <bit>

#define MSGPACK_NO_BOOST
#include <msgpack/pack.hpp>

#include "client/data/records/Record.h"

namespace GameFramework::Data {
namespace {

/// What msgpack's packer writes into.
struct Sink {
    Engine::Bytes& document;

    void write(const char* bytes, std::size_t count) { document.insert(document.end(), bytes, bytes + count); }
};

template <class Write>
void Pack(Engine::Bytes& document, Write write) {
    // The packer keeps a reference to the sink, so the sink is declared first and outlives it.
    Sink sink{document};
    msgpack::packer<Sink> packer(sink);
    write(packer);
}

std::uint32_t Count(std::size_t count) {
    // Without this check a count of 2^32 would narrow to 0 and the header would contradict what
    // follows.
    if (!std::in_range<std::uint32_t>(count)) throw RecordError("too many elements for one document");
    return static_cast<std::uint32_t>(count);
}

}  // namespace

void RecordWriter::WriteNil() {
    Pack(m_document, [](auto& packer) { packer.pack_nil(); });
}

void RecordWriter::WriteBool(bool value) {
    Pack(m_document, [value](auto& packer) { value ? packer.pack_true() : packer.pack_false(); });
}

void RecordWriter::WriteInteger(std::int64_t value) {
    // Non-negative values get unsigned codes, which RecordReader::ReadUnsigned requires: 200 is
    // stored as a uint8.
    Pack(m_document, [value](auto& packer) { packer.pack_int64(value); });
}

// By hand, because msgpack's packer would shorten a whole float to an integer.
void RecordWriter::WriteFloat(float value) {
    constexpr std::uint8_t kFloat32 = 0xca;
    const auto bits = std::bit_cast<std::uint32_t>(value);
    m_document.push_back(kFloat32);
    // Highest byte first, as the format demands: 1.0f becomes ca 3f 80 00 00.
    for (int shift = 24; shift >= 0; shift -= 8) m_document.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void RecordWriter::WriteText(std::string_view text) {
    const std::uint32_t length = Count(text.size());
    Pack(m_document, [&](auto& packer) { packer.pack_str(length).pack_str_body(text.data(), length); });
}

void RecordWriter::WriteArrayHeader(std::size_t count) {
    Pack(m_document, [count](auto& packer) { packer.pack_array(Count(count)); });
}

void RecordWriter::WriteMapHeader(std::size_t count) {
    Pack(m_document, [count](auto& packer) { packer.pack_map(Count(count)); });
}

}  // namespace GameFramework::Data
