/*
 * Encodes messages field by field from compile-time schemas, and decodes them the same way.
 * Serialize and Deserialize look up a type's pair of functions in a table built from the registry,
 * and those run a Writer or a Reader made for the one call. Both expand the schema's field list
 * into code, with overloads of Write and Read chosen by each member's C++ type. Fields the schema
 * does not know are kept as raw bytes on decoding and appended again on encoding. A failed read at
 * any depth fails the whole body.
 */
#include "client/network/protocol/ProtobufSerializer.h"

#include <climits>
#include <concepts>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include <google/protobuf/io/coded_stream.h>

#include "client/network/protocol/MessageSchemas.h"

namespace GameFramework::ProtobufSerializer {
namespace {

using namespace Messages;
using google::protobuf::io::CodedInputStream;
using google::protobuf::io::CodedOutputStream;

// The order gives each wire type its number in the Protocol Buffers format, from 0 for a varint to
// 5 for a fixed 32-bit value, so it must not change.
enum WireType : std::uint32_t { kVarint, kFixed64, kDelimited, kGroupStart, kGroupEnd, kFixed32 };

constexpr int kWireTypeBits = 3;
constexpr std::uint32_t kNoEndTag = 0;

// The low three bits hold the wire type and the rest the field number: tag 26 is 11010 in binary,
// so type 2, delimited, and field 3.
constexpr WireType WireTypeOf(std::uint32_t tag) {
    return static_cast<WireType>(tag & ((1 << kWireTypeBits) - 1));
}

constexpr std::uint32_t NumberOf(std::uint32_t tag) {
    return tag >> kWireTypeBits;
}

constexpr std::uint32_t Tag(std::uint32_t number, WireType type) {
    return number << kWireTypeBits | type;
}

template <class T>
concept Scalar = std::is_integral_v<T> || std::is_enum_v<T>;

// The caller names `T`, and `Fields` are deduced from the registry's base for that type. A type
// without a schema in the registry therefore does not compile.
template <class T, class... Fields>
constexpr Schema<T, Fields...> SchemaIn(const Schema<T, Fields...>&) {
    return {};
}

template <class T>
constexpr auto kSchema = SchemaIn<T>(KnownTypes());

class Writer {
public:
    template <class T>
    static Engine::Bytes Encode(const T& message) {
        Writer writer;
        writer.WriteFields(message, kSchema<T>);
        // The stored bytes still carry their own tags, so they can follow the known fields as they
        // are.
        writer.Append(message.unknownFields);
        // A member is not moved implicitly on return, so without the move the whole buffer would
        // be copied.
        return std::move(writer.m_bytes);
    }

private:
    // Writes the fields in schema order. An optional scalar or string that equals its default is
    // left out, since a newly made message on the reading side already holds it: with a default of
    // 5, a 5 is omitted but a 0 is written.
    template <class T, Label... Labels, std::uint32_t... Numbers, auto... Members>
    void WriteFields([[maybe_unused]] const T& message, Schema<T, Field<Labels, Numbers, Members>...>) {
        [[maybe_unused]] static const T kDefaults;
        ((Labels == Label::Optional && IsDefault(message.*Members, kDefaults.*Members)
              ? void()
              : Write(Numbers, message.*Members)),
         ...);
    }

    template <class T>
    static bool IsDefault(const T& value, const T& defaultValue) {
        // Nested messages, lists and std::optional members never count as default here. Their own
        // Write overloads decide what an empty one produces.
        if constexpr (Scalar<T> || std::same_as<T, std::string>) return value == defaultValue;
        return false;
    }

    template <Scalar T>
    void Write(std::uint32_t number, T value) {
        if constexpr (std::is_enum_v<T>) {
            if (!kMembers<T>.Contain(value)) throw std::invalid_argument("an enumeration field holds no member");
        }
        AppendVarint(Tag(number, kVarint));
        // Widening through the signed type extends the sign, so an int32 of -1 becomes 64 set bits
        // and takes ten bytes.
        AppendVarint(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
    }

    void Write(std::uint32_t number, const std::string& text) { WriteDelimited(number, Engine::AsBytes(text)); }

    // The nested message is encoded into a buffer of its own first, because its length has to
    // stand before its bytes.
    template <std::derived_from<Message> T>
    void Write(std::uint32_t number, const T& message) {
        WriteDelimited(number, Encode(message));
    }

    // Presence alone decides: an empty optional writes nothing, while one that holds a zero is
    // written.
    template <class T>
    void Write(std::uint32_t number, const std::optional<T>& value) {
        if (value) Write(number, *value);
    }

    // Each element gets its own tag, and an empty list leaves no trace in the output.
    template <class T>
    void Write(std::uint32_t number, const std::vector<T>& list) {
        for (const T& element : list) Write(number, element);
    }

    void WriteDelimited(std::uint32_t number, Engine::ByteSpan bytes) {
        AppendVarint(Tag(number, kDelimited));
        AppendVarint(bytes.size());
        Append(bytes);
    }

    void AppendVarint(std::uint64_t value) {
        const std::size_t start = m_bytes.size();
        // The array writer does not check bounds, so the exact room is made first. For example,
        // 300 needs two bytes.
        m_bytes.resize(start + CodedOutputStream::VarintSize64(value));
        CodedOutputStream::WriteVarint64ToArray(value, m_bytes.data() + start);
    }

    void Append(Engine::ByteSpan bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

    Engine::Bytes m_bytes;
};

/// Every function answers false for input that fails the whole decoding.
class Reader {
public:
    // The bytes are not copied and must outlive the reader. The cast to int relies on the size
    // check in Deserialize.
    explicit Reader(Engine::ByteSpan body) : m_body(body), m_input(body.data(), static_cast<int>(body.size())) {}

    /// Reads up to `endTag`, or without one up to the end of the current length.
    template <class T>
    bool ReadMessage(T& message, std::uint32_t endTag = kNoEndTag) {
        while (m_input.BytesUntilLimit() > 0) {
            // Taken before the tag is read, so that an unknown field can be stored together with
            // its tag.
            const int start = m_input.CurrentPosition();
            const std::uint32_t tag = m_input.ReadTagNoLastTag();
            // The stream returns tag 0 when it cannot read one, and field number 0 is not valid,
            // so one test covers both.
            if (NumberOf(tag) == 0) return false;
            if (tag == endTag) return true;
            if (!ReadField(message, tag, start, kSchema<T>)) return false;
        }
        // Running out of bytes is the normal end of a body or a length-prefixed message, but
        // inside a group it means that the end tag is absent.
        return endTag == kNoEndTag;
    }

private:
    template <class T, Label... Labels, std::uint32_t... Numbers, auto... Members>
    bool ReadField(T& message, std::uint32_t tag, int start, Schema<T, Field<Labels, Numbers, Members>...>) {
        bool read = false;
        // The comma yields true once the number matches, whatever Read answered, which also stops
        // the search. A known field with a bad value thus fails, and is not kept as unknown.
        const bool known = ((NumberOf(tag) == Numbers && (read = Read(tag, message.*Members), true)) || ...);
        return known ? read : KeepUnknown(tag, start, message.unknownFields);
    }

    /// An integer in any of its three encodings. A fixed 32-bit one is widened as `T` would be.
    template <class T>
    bool ReadInteger(std::uint32_t tag, std::uint64_t& bits) {
        if (WireTypeOf(tag) == kVarint) [[likely]]
            return m_input.ReadVarint64(&bits);
        if (WireTypeOf(tag) == kFixed64) return m_input.ReadLittleEndian64(&bits);

        std::uint32_t low = 0;
        if (WireTypeOf(tag) != kFixed32 || !m_input.ReadLittleEndian32(&low)) return false;
        // The bytes FF FF FF FF give -1 for a signed `T` and 4294967295 for an unsigned one.
        bits = std::is_signed_v<T> ? static_cast<std::uint64_t>(static_cast<std::int32_t>(low)) : low;
        return true;
    }

    template <Scalar T>
    bool Read(std::uint32_t tag, T& value) {
        if constexpr (std::is_enum_v<T>) {
            std::int32_t number = 0;
            // Goes through the int32 overload, so a number out of that range is refused before the
            // cast to the enumeration.
            if (!Read(tag, number)) return false;
            value = static_cast<T>(number);
            return kMembers<T>.Contain(value);
        } else {
            std::uint64_t bits = 0;
            if (!ReadInteger<T>(tag, bits)) return false;
            value = static_cast<T>(bits);
            // The cast turns any nonzero number into true, so the raw bits are checked: 2 is
            // refused.
            if constexpr (std::same_as<T, bool>) return bits <= 1;
            if constexpr (std::same_as<T, std::int32_t>) {
                // Some writers send a negative number in five bytes, without extending its sign.
                const bool shortNegative = WireTypeOf(tag) == kVarint && std::in_range<std::uint32_t>(bits);
                // A varint of 0xFFFFFFFF has already become -1 in `value` and is accepted, as is
                // the ten-byte form of -1. 4294967296 fits neither test and fails.
                return shortNegative || std::in_range<std::int32_t>(static_cast<std::int64_t>(bits));
            }
            return true;
        }
    }

    // Checks the length against the current limit, not just the end of the body, so a field cannot
    // reach past the message around it. The string overload copies straight from `m_body` and
    // depends on this.
    bool ReadLength(std::uint32_t tag, int& length) {
        return WireTypeOf(tag) == kDelimited && m_input.ReadVarintSizeAsInt(&length) &&
               length <= m_input.BytesUntilLimit();
    }

    bool Read(std::uint32_t tag, std::string& text) {
        int length = 0;
        if (!ReadLength(tag, length)) return false;
        text.assign(reinterpret_cast<const char*>(m_body.data()) + m_input.CurrentPosition(),
                    static_cast<std::size_t>(length));
        // The copy went around the stream, so its position has to be moved past the text by hand.
        return m_input.Skip(length);
    }

    template <std::derived_from<Message> T>
    bool Read(std::uint32_t tag, T& message) {
        // A group has no length and ends at a tag with the same number: field 3 opens with 27 and
        // closes with 28.
        if (WireTypeOf(tag) == kGroupStart) return ReadMessage(message, Tag(NumberOf(tag), kGroupEnd));

        int length = 0;
        if (!ReadLength(tag, length)) return false;
        // The limit makes the inner ReadMessage stop at the nested message's end. The outer limit
        // must come back afterwards, or the remaining fields of the parent would be lost.
        const CodedInputStream::Limit outer = m_input.PushLimit(length);
        const bool read = ReadMessage(message);
        m_input.PopLimit(outer);
        return read;
    }

    /// A second occurrence of a nested message merges into the first.
    template <class T>
    bool Read(std::uint32_t tag, std::optional<T>& value) {
        return Read(tag, value ? *value : value.emplace());
    }

    template <class T>
    bool Read(std::uint32_t tag, std::vector<T>& list) {
        // Every occurrence of the field adds one element. A failed read leaves a partial element
        // behind, but then the whole message is dropped.
        return Read(tag, list.emplace_back());
    }

    // Skips the value only to find its end, then copies everything from the tag up to there,
    // including the end tag of a group.
    bool KeepUnknown(std::uint32_t tag, int start, Engine::Bytes& store) {
        if (!Skip(tag)) return false;
        store.insert(store.end(), m_body.begin() + start, m_body.begin() + m_input.CurrentPosition());
        return true;
    }

    bool Skip(std::uint32_t tag) {
        if (WireTypeOf(tag) == kGroupStart) return SkipGroup(Tag(NumberOf(tag), kGroupEnd));
        if (int length = 0; WireTypeOf(tag) == kDelimited) return ReadLength(tag, length) && m_input.Skip(length);
        std::uint64_t ignored = 0;
        // Takes the varint and both fixed sizes. An end tag without its group, or an undefined
        // wire type, fails here.
        return ReadInteger<std::uint64_t>(tag, ignored);
    }

    bool SkipGroup(std::uint32_t endTag) {
        // Groups can nest, and Skip and SkipGroup call each other, so the stream's depth limit is
        // what bounds the stack. A failure does not restore the depth, since decoding ends with
        // it.
        if (!m_input.IncrementRecursionDepth()) return false;
        for (std::uint32_t tag; (tag = m_input.ReadTagNoLastTag()) != endTag;) {
            if (NumberOf(tag) == 0 || !Skip(tag)) return false;
        }
        m_input.DecrementRecursionDepth();
        return true;
    }

    // Both members view the same bytes from the same start, so the stream's position is also an
    // index into `m_body`.
    Engine::ByteSpan m_body;
    CodedInputStream m_input;
};

struct Routines {
    Engine::Bytes (*encode)(const Message& message);
    std::shared_ptr<Message> (*decode)(Engine::ByteSpan body);
};

template <class T, class... Fields>
std::pair<std::type_index, Routines> RoutinesOf(Schema<T, Fields...>) {
    // The cast holds because the table is keyed by `typeid(T)`, so Serialize reaches this function
    // only with an object of exactly that type.
    const auto encode = [](const Message& message) { return Writer::Encode(static_cast<const T&>(message)); };
    const auto decode = [](Engine::ByteSpan body) -> std::shared_ptr<Message> {
        auto message = std::make_shared<T>();
        if (!Reader(body).ReadMessage(*message)) return nullptr;
        return message;
    };
    return {typeid(T), {encode, decode}};
}

template <class... Schemas>
const Routines* Find(const std::type_info& type, Registry<Schemas...>) {
    // Built on the first call and not changed afterwards, so threads can search it without a lock
    // and the returned pointer stays valid.
    static const std::unordered_map<std::type_index, Routines> kKnownTypes{RoutinesOf(Schemas())...};
    const auto entry = kKnownTypes.find(type);
    return entry == kKnownTypes.end() ? nullptr : &entry->second;
}

}  // namespace

Engine::Bytes Serialize(const Message& message) {
    const Routines* routines = Find(typeid(message), KnownTypes());
    if (!routines) throw std::invalid_argument("the type is not a framework message");
    return routines->encode(message);
}

std::shared_ptr<Message> Deserialize(const std::type_info& type, Engine::ByteSpan body) {
    const Routines* routines = Find(type, KnownTypes());
    // The bound is strict because the stream takes a limit of INT_MAX as no limit. BytesUntilLimit
    // would then answer -1, and the body would decode as an empty message.
    return routines && body.size() < INT_MAX ? routines->decode(body) : nullptr;
}

}  // namespace GameFramework::ProtobufSerializer
