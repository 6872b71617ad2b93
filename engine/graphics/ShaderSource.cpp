#include "engine/graphics/ShaderSource.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <span>

#include <fmt/format.h>

#include "engine/base/Text.h"
#include "engine/graphics/internal/EmbeddedShaders.h"

namespace Engine {

namespace {

using Words = std::vector<std::string_view>;
using Paths = std::set<std::string, std::less<>>;

// A row of the tables below, which pair the words of the shader text with their values.
template <class T>
struct Named {
    std::string_view name;
    T value;
};

constexpr Named<BlendFactor> kBlendFactors[] = {
    {"Zero", BlendFactor::Zero},         {"One", BlendFactor::One},
    {"SrcColor", BlendFactor::SrcColor}, {"OneMinusSrcColor", BlendFactor::OneMinusSrcColor},
    {"SrcAlpha", BlendFactor::SrcAlpha}, {"OneMinusSrcAlpha", BlendFactor::OneMinusSrcAlpha},
    {"DstColor", BlendFactor::DstColor}, {"OneMinusDstColor", BlendFactor::OneMinusDstColor},
    {"DstAlpha", BlendFactor::DstAlpha}, {"OneMinusDstAlpha", BlendFactor::OneMinusDstAlpha},
};
constexpr Named<Comparison> kComparisons[] = {
    {"Never", Comparison::Never},
    {"Less", Comparison::Less},
    {"Equal", Comparison::Equal},
    {"LessEqual", Comparison::LessEqual},
    {"Greater", Comparison::Greater},
    {"NotEqual", Comparison::NotEqual},
    {"GreaterEqual", Comparison::GreaterEqual},
    {"Always", Comparison::Always},
};
constexpr Named<StencilAction> kStencilActions[] = {
    {"Keep", StencilAction::Keep},           {"Zero", StencilAction::Zero},
    {"Replace", StencilAction::Replace},     {"Increment", StencilAction::Increment},
    {"Decrement", StencilAction::Decrement}, {"Invert", StencilAction::Invert},
};
constexpr Named<CullMode> kCullModes[] = {{"off", CullMode::Off}, {"front", CullMode::Front}, {"back", CullMode::Back}};
constexpr Named<bool> kSwitches[] = {{"on", true}, {"off", false}};
constexpr Named<int> kQueues[] = {
    {"Background", RenderQueue::kBackground},   {"Opaque", RenderQueue::kOpaque},   {"Cutout", RenderQueue::kCutout},
    {"Transparent", RenderQueue::kTransparent}, {"Overlay", RenderQueue::kOverlay},
};
const Named<Vector4> kTextureDefaults[] = {
    {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 0}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"bump", {0.5f, 0.5f, 1, 1}}};

// Finds a word in a table, whatever its case. The names passed on the way are gathered, so that a
// failure can list the full choice.
template <class T, size_t N>
T Choose(std::string_view word, const Named<T> (&choices)[N]) {
    std::string names;
    for (const Named<T>& choice : choices) {
        if (Text::EqualsIgnoreCase(choice.name, word)) return choice.value;
        names += fmt::format(" {}", choice.name);
    }
    throw ShaderError(fmt::format("'{}' is not one of{}", word, names));
}

// The whole word must be a number that fits T: `12x` throws, and so does 256 for a `uint8_t`.
// `from_chars` takes neither a leading plus nor blanks.
template <class T>
T Number(std::string_view word) {
    T number{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc() || end != word.data() + word.size())
        throw ShaderError(fmt::format("'{}' is not a number in range", word));
    return number;
}

/// Splits at blanks, keeps quoted text together and stops at a comment.
Words SplitWords(std::string_view line) {
    constexpr std::string_view kBlanks = " \t\r";
    Words words;
    // Once nothing but blanks is left the search gives npos, which is not below the size and ends
    // the loop.
    for (size_t at = line.find_first_not_of(kBlanks); at < line.size(); at = line.find_first_not_of(kBlanks, at)) {
        // Checked just where a word starts, so slashes inside quotes or in the middle of a word
        // stay part of it.
        if (line.substr(at).starts_with("//")) break;
        const bool quoted = line[at] == '"';
        // Steps over the opening quote, and the line after the push steps over the closing one, so
        // words come without quotes. `tag "A B" Off` gives `tag`, `A B` and `Off`. An unclosed
        // quote runs to the end of the line.
        at += quoted;
        const size_t end = std::min(line.find_first_of(quoted ? "\"" : kBlanks, at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end + quoted;
    }
    return words;
}

// Visits lines without their newline. A newline at the very end of the text starts no further
// line, and empty text has none.
template <class Visit>
void ForEachLine(std::string_view text, Visit visit) {
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        visit(text.substr(at, end - at));
        at = end + 1;
    }
}

/// The words of a line that starts with `directive`, or none.
Words DirectiveOf(std::string_view line, std::string_view directive) {
    // A cheap test that spares most lines of GLSL the splitting.
    if (line.find(directive) == std::string_view::npos) return {};
    Words words = SplitWords(line);
    return words.size() >= 2 && words[0] == directive ? words : Words();
}

std::optional<std::string> ReadEmbedded(std::string_view path) {
    for (const EmbeddedShader& file : EmbeddedShaders()) {
        if (file.path == path) return std::string(file.text);
    }
    return std::nullopt;
}

/// Pastes in the engine's files that are not in `seen` yet.
void AppendCode(std::string& code, std::string_view line, Paths& seen) {
    const Words include = DirectiveOf(line, "#include");
    if (include.empty()) {
        code.append(line).push_back('\n');
        return;
    }
    // The path is noted before its text is read, so files that include each other come to an end
    // instead of recursing forever.
    if (!seen.emplace(include[1]).second) return;
    const auto text = ReadEmbedded(include[1]);
    if (!text) throw ShaderError(fmt::format("there is no file \"{}\" to include", include[1]));
    ForEachLine(*text, [&](std::string_view inner) { AppendCode(code, inner, seen); });
}

// Holds the state between lines. While `m_pass` is null, code goes to the common part; otherwise
// it goes to that pass. An instance serves one Run, which moves its result out.
class Parser {
public:
    ShaderSource Run(std::string_view text) {
        // There is a level from the start, so text without a `lod` line works and `levels.back()`
        // is valid throughout.
        m_source.levels.emplace_back();
        int number = 0;
        ForEachLine(text, [&](std::string_view line) {
            ++number;
            try {
                ReadLine(line);
            } catch (const ShaderError& error) {
                // For a mistake inside an embedded include, the number is that of the including
                // line in the outer text.
                throw ShaderError(fmt::format("line {}: {}", number, error.what()));
            }
        });
        if (m_source.name.empty()) throw ShaderError("line 1: the shader has no '#pragma shader \"NAME\"'");
        // Checking the last level is enough, since StartLevel adds another only when the one
        // before has a pass.
        if (m_source.levels.back().passes.empty())
            throw ShaderError(fmt::format("line {}: a '#pragma pass' is missing", number));
        // Highest LOD first, as Shader::Passes takes the first level within the limit. Levels of
        // equal LOD keep their order in the text.
        std::ranges::stable_sort(m_source.levels, std::greater(), &ShaderSource::Level::lod);
        return std::move(m_source);
    }

private:
    void ReadLine(std::string_view line) {
        m_words = DirectiveOf(line, "#pragma");
        if (!m_words.empty()) {
            // Directives of the shader are tried first and may stand anywhere. What is left over
            // must belong to the current pass.
            if (!ReadShaderDirective(m_words[1])) ReadPassDirective(m_words[1]);
        } else if (m_pass) {
            AppendCode(m_pass->code, line, m_passIncludes);
        } else {
            AppendCode(m_commonCode, line, m_commonIncludes);
        }
    }

    bool ReadShaderDirective(std::string_view directive) {
        if (directive == "shader")
            m_source.name = Argument(0);
        else if (directive == "queue")
            m_source.queue = ReadQueue(Argument(0));
        else if (directive == "tag")
            m_source.tags.emplace_back(Argument(0), Argument(1));
        else if (directive == "property")
            ReadProperty();
        else if (directive == "lod")
            StartLevel(Number<int>(Argument(0)));
        else if (directive == "pass")
            StartPass();
        else
            return false;
        return true;
    }

    void ReadPassDirective(std::string_view directive) {
        // Before the first pass a misspelt directive and a misplaced one can't be told apart here,
        // so the message names both.
        if (!m_pass) throw ShaderError(fmt::format("'{}' is unknown, or belongs after a '#pragma pass'", directive));
        RenderState& state = m_pass->state;
        if (directive == "casts-shadow")
            m_pass->castsShadow = true;
        else if (directive == "blend")
            state.blend = ReadBlend();
        else if (directive == "cull")
            state.cull = Choose(Argument(0), kCullModes);
        else if (directive == "depth-test")
            state.depthTest = Choose(Argument(0), kComparisons);
        else if (directive == "depth-write")
            state.depthWrite = Choose(Argument(0), kSwitches);
        else if (directive == "color-mask")
            state.colorMask = ReadColorMask(Argument(0));
        else if (directive == "offset")
            std::tie(state.offsetFactor, state.offsetUnits) =
                std::pair(Number<float>(Argument(0)), Number<float>(Argument(1)));
        else if (directive == "stencil")
            state.stencil = ReadStencil();
        else
            throw ShaderError(fmt::format("'{}' is not a known directive", directive));
    }

    size_t ArgumentCount() const { return m_words.size() - 2; }

    std::string_view Argument(size_t index) const {
        if (index >= ArgumentCount()) throw ShaderError(fmt::format("'{}' needs more arguments", m_words[1]));
        return m_words[index + 2];
    }

    /// "2450", "Transparent" or "Transparent+10".
    static int ReadQueue(std::string_view word) {
        // A word that starts with a digit is the queue's number itself.
        if (word.find_first_of("0123456789") == 0) return Number<int16_t>(word);
        const size_t sign = word.find_first_of("+-");
        if (sign == std::string_view::npos) return Choose(word, kQueues);
        // Reading the offset as 16 bits rejects huge values. For `Transparent+10` the sign is at
        // 11, so `Transparent` is looked up and 10 is added.
        const int offset = Number<int16_t>(word.substr(sign + 1));
        return Choose(word.substr(0, sign), kQueues) + (word[sign] == '-' ? -offset : offset);
    }

    // The component count also tells the kind, with 0 for a texture. `_Tint color 1 0 0 1` reads
    // four numbers from the third argument on, and one too few throws in Argument. A texture reads
    // the name of a default instead, or takes white.
    void ReadProperty() {
        constexpr Named<size_t> kComponents[] = {{"float", 1}, {"vector", 4}, {"color", 4}, {"texture", 0}};
        const size_t components = Choose(Argument(1), kComponents);
        ShaderSource::Property property{std::string(Argument(0)), components == 0};
        if (property.isTexture) property.value = Choose(ArgumentCount() > 2 ? Argument(2) : "white", kTextureDefaults);
        for (size_t i = 0; i < components; ++i) property.value[static_cast<int>(i)] = Number<float>(Argument(2 + i));
        m_source.properties.push_back(std::move(property));
    }

    void StartLevel(int lod) {
        // An empty level is reused, so a `lod` line ahead of the first pass sets the LOD of the
        // level that Run made.
        if (!m_source.levels.back().passes.empty()) m_source.levels.emplace_back();
        m_source.levels.back().lod = lod;
        // Code after this line is common again until the next pass starts, and is added to the
        // common code gathered so far.
        m_pass = nullptr;
    }

    void StartPass() {
        // Adding a pass may move the earlier ones, so the pointer is always taken anew from the
        // vector.
        m_pass = &m_source.levels.back().passes.emplace_back();
        if (ArgumentCount() > 0) m_pass->name = Argument(0);
        // The pass starts with a copy of the common code and of the list of files pasted there. A
        // file included in the common part is thus not pasted again, while two passes that both
        // include another file each get it.
        m_pass->code = m_commonCode;
        m_passIncludes = m_commonIncludes;
    }

    RenderState::Blend ReadBlend() const {
        // With two factors the alpha uses the same pair as the colour; `One Zero SrcAlpha One`
        // gives it a pair of its own. Exactly three factors throw, as the fourth is then asked
        // for.
        const size_t alpha = ArgumentCount() > 2 ? 2 : 0;
        return {Choose(Argument(0), kBlendFactors), Choose(Argument(1), kBlendFactors),
                Choose(Argument(alpha), kBlendFactors), Choose(Argument(alpha + 1), kBlendFactors)};
    }

    RenderState::Stencil ReadStencil() const {
        RenderState::Stencil stencil;
        stencil.reference = Number<uint8_t>(Argument(0));
        stencil.test = Choose(Argument(1), kComparisons);
        stencil.onPass = Choose(Argument(2), kStencilActions);
        // The masks come as a pair: a read mask without a write mask throws.
        if (ArgumentCount() > 3) {
            stencil.readMask = Number<uint8_t>(Argument(3));
            stencil.writeMask = Number<uint8_t>(Argument(4));
        }
        return stencil;
    }

    static uint8_t ReadColorMask(std::string_view word) {
        uint8_t mask = 0;
        // A lone `0` is read as no letters and gives an empty mask.
        for (const char letter : word == "0" ? std::string_view() : word) {
            const size_t bit = std::string_view("RGBArgba").find(letter);
            if (bit == std::string_view::npos)
                throw ShaderError(fmt::format("'{}' is neither 0 nor letters of RGBA", word));
            // The remainder maps small letters onto the capitals' bits: `b` is found at 6, and 6 %
            // 4 = 2 sets the value 4. `RGB` gives 1 + 2 + 4 = 7, and a repeated letter changes
            // nothing.
            mask |= 1 << bit % 4;
        }
        return mask;
    }

    ShaderSource m_source;
    ShaderSource::Pass* m_pass = nullptr;
    Words m_words;
    std::string m_commonCode;
    Paths m_commonIncludes;
    Paths m_passIncludes;
};

/// Pastes a file once into the common code or once into each pass, as the parser does with the engine's own.
class Expander {
public:
    explicit Expander(const ShaderSource::IncludeReader& read) : m_read(read) {}

    // Called again by AppendLine for an included file, so its own includes are expanded in place.
    void Append(std::string_view text) {
        ForEachLine(text, [this](std::string_view line) { AppendLine(line); });
    }

    std::string result;

private:
    void AppendLine(std::string_view line) {
        if (const Words pragma = DirectiveOf(line, "#pragma"); !pragma.empty() && pragma[1] == "pass") {
            // The first pass line freezes what the common code has pasted. Each pass then starts
            // from that set, and so gets its own copy of a file that an earlier pass included.
            if (!m_common) m_common = m_seen;
            m_seen = *m_common;
            // The files being pasted right now are put back in, or one that holds a pass line and
            // includes itself would never end.
            m_seen.insert(m_open.begin(), m_open.end());
        }
        const Words include = DirectiveOf(line, "#include");
        const auto text = include.empty() ? std::nullopt : m_read(include[1]);
        // A path that the reader doesn't know stays as an include line, for Parse to look up among
        // the embedded files. A known file that was already pasted leaves nothing behind.
        if (!text) {
            result.append(line).push_back('\n');
        } else if (m_seen.emplace(include[1]).second) {
            // Marks the file as open while its lines are appended, which the reset at a pass line
            // depends on.
            m_open.emplace_back(include[1]);
            Append(*text);
            m_open.pop_back();
        }
    }

    // A reference, so the reader must outlive the expander, as it does within ExpandIncludes.
    const ShaderSource::IncludeReader& m_read;
    Paths m_seen;
    std::optional<Paths> m_common;
    std::vector<std::string> m_open;
};

}  // namespace

ShaderSource ShaderSource::Parse(std::string_view text) {
    return Parser().Run(text);
}

std::string ShaderSource::ExpandIncludes(std::string_view text, const IncludeReader& read) {
    Expander expander(read);
    expander.Append(text);
    return std::move(expander.result);
}

}  // namespace Engine
