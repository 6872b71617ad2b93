#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/base/Bytes.h"

struct evp_md_ctx_st;

namespace Engine {

/// An MD5 digest that is fed piece by piece.
class Md5 {
public:
    using Digest = std::array<uint8_t, 16>;

    static Digest Of(ByteSpan bytes);
    /// 32 lower-case digits.
    static std::string HexOf(ByteSpan bytes);
    static std::string HexOf(std::string_view text) { return HexOf(AsBytes(text)); }

    Md5();

    void Add(ByteSpan bytes);
    /// The digest of all that was added; the object then starts afresh.
    Digest Finish();
    std::string FinishHex();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> m_context;
};

}  // namespace Engine
