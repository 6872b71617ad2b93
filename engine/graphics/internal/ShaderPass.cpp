#include "engine/graphics/internal/ShaderPass.h"

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <utility>

#include <fmt/format.h>

#include "engine/base/Text.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/internal/Culling.h"
#include "engine/graphics/internal/Gpu.h"
#include "engine/graphics/internal/Program.h"

namespace Engine::Gpu {

namespace {

/// The identifiers of a preprocessor line, the directive first; none for any other line.
std::vector<std::string> DirectiveNames(std::string line) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] != '#') return {};
    line.resize(std::min(line.find("//"), line.size()));
    std::ranges::replace_if(
        line, [](char c) { return !Text::IsLetterOrDigit(c) && c != '_'; }, ' ');
    std::vector<std::string> names;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        if (!std::isdigit(static_cast<unsigned char>(word[0]))) names.push_back(std::move(word));
    }
    return names;
}

Keywords TestedKeywords(const std::string& code) {
    std::set<std::string> tested;
    std::set<std::string> notKeywords = {"defined", "VERTEX", "FRAGMENT"};
    std::istringstream lines(code);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> names = DirectiveNames(std::move(line));
        if (names.size() < 2) continue;
        if (names[0] == "define")
            notKeywords.insert(names[1]);
        else if (names[0].starts_with("if") || names[0] == "elif")
            tested.insert(names.begin() + 1, names.end());
    }
    Keywords keywords;
    for (const std::string& name : tested) {
        if (!notKeywords.contains(name)) keywords.Set(name, true);
    }
    return keywords;
}

/// Wraps a pass's vertex stage: its own main runs first, so that its corners are where it puts them. The wrapper is
/// in turn the program's vertex stage.
constexpr const char* kIdVertexHead = "#undef main\n#define main SeenPassMain\n";
const std::string kIdVertexTail = fmt::format("\n#undef main\n#define main {}\n", kVertexStageMain) + R"(
#ifdef VERTEX
uniform int u_SeenBase;
uniform int u_SeenVertices;
flat out highp int v_SeenId;
void main()
{
    SeenPassMain();
    v_SeenId = u_SeenBase + gl_InstanceID * u_SeenVertices + gl_VertexID;
}
#endif
)";

constexpr const char* kIdFragment = R"(
flat in highp int v_SeenId;
layout(location = 0) out highp vec4 o_SeenId;
void main()
{
    uint id = uint(v_SeenId);
    o_SeenId = vec4(vec3(uvec3(id, id >> 8u, id >> 16u) & 255u) / 255.0, 1.0);
}
)";

/// The code with its comments turned to spaces, lines kept.
std::string WithoutComments(const std::string& code) {
    std::string text = code;
    for (size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != '/' || (text[at + 1] != '/' && text[at + 1] != '*')) continue;
        const bool toLineEnd = text[at + 1] == '/';
        const size_t end = toLineEnd ? std::min(text.find('\n', at), text.size())
                                     : std::min(text.find("*/", at + 2), text.size() - 2) + 2;
        for (size_t i = at; i < end; ++i) {
            if (text[i] != '\n') text[i] = ' ';
        }
        at = end - 1;
    }
    return text;
}

bool IsNamePart(char c) {
    return Text::IsLetterOrDigit(c) || c == '_';
}

size_t CountWord(std::string_view line, std::string_view word) {
    size_t count = 0;
    for (size_t at = line.find(word); at != std::string_view::npos; at = line.find(word, at + 1)) {
        const bool starts = at == 0 || !IsNamePart(line[at - 1]);
        const bool ends = at + word.size() == line.size() || !IsNamePart(line[at + word.size()]);
        count += starts && ends;
    }
    return count;
}

/// True, false or unknown, for a macro or a condition.
using Truth = std::optional<bool>;
using IsDefined = std::function<Truth(const std::string&)>;

/// Reads `defined X`, `defined(X)`, `!`, `&&`, `||` and parentheses; anything else is unknown.
class Condition {
public:
    Condition(std::string_view text, const IsDefined& isDefined) : m_isDefined(isDefined) {
        for (size_t at = 0; at < text.size();) {
            if (std::isspace(static_cast<unsigned char>(text[at]))) {
                ++at;
            } else if (IsNamePart(text[at])) {
                size_t end = at;
                while (end < text.size() && IsNamePart(text[end])) ++end;
                m_tokens.emplace_back(text.substr(at, end - at));
                at = end;
            } else {
                const size_t length = text.substr(at, 2) == "&&" || text.substr(at, 2) == "||" ? 2 : 1;
                m_tokens.emplace_back(text.substr(at, length));
                at += length;
            }
        }
    }

    Truth Value() {
        const Truth value = Or();
        return m_next == m_tokens.size() && !m_failed ? value : std::nullopt;
    }

private:
    bool Take(std::string_view token) {
        if (m_next >= m_tokens.size() || m_tokens[m_next] != token) return false;
        ++m_next;
        return true;
    }
    Truth Or() { return Joined("||", true, &Condition::And); }
    Truth And() { return Joined("&&", false, &Condition::Not); }
    /// Terms joined by `join`, of which one that comes out as `decides` decides them all.
    Truth Joined(std::string_view join, bool decides, Truth (Condition::*term)()) {
        Truth value = (this->*term)();
        while (Take(join)) {
            const Truth right = (this->*term)();
            if (value == decides || right == decides)
                value = decides;
            else
                value = value && right ? Truth(!decides) : std::nullopt;
        }
        return value;
    }
    Truth Not() {
        if (Take("!")) {
            const Truth value = Not();
            return value ? Truth(!*value) : std::nullopt;
        }
        if (Take("(")) {
            const Truth value = Or();
            m_failed |= !Take(")");
            return value;
        }
        if (Take("defined")) {
            const bool isBracketed = Take("(");
            if (m_next >= m_tokens.size() || !IsNamePart(m_tokens[m_next][0])) {
                m_failed = true;
                return std::nullopt;
            }
            const Truth value = m_isDefined(m_tokens[m_next++]);
            m_failed |= isBracketed && !Take(")");
            return value;
        }
        m_failed = true;
        return std::nullopt;
    }

    const IsDefined& m_isDefined;
    std::vector<std::string> m_tokens;
    size_t m_next = 0;
    bool m_failed = false;
};

/// Calls `visit` with each line of `code` outside comments, other than a directive, that the preprocessor may keep. A
/// condition that it cannot read counts as possibly true, so no line that may be kept is passed by.
template <class Visit>
void ForEachKeptLine(const std::string& code, const IsDefined& isDefined, Visit visit) {
    struct Group {
        bool isParentKept;
        bool isKept;
        bool isDecided;  ///< One of its branches is surely taken.
    };
    std::vector<Group> groups;
    std::istringstream lines(WithoutComments(code));
    for (std::string line; std::getline(lines, line);) {
        const bool isKept = groups.empty() || groups.back().isKept;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] != '#') {
            if (isKept) visit(std::string_view(line));
            continue;
        }
        std::istringstream words(line.substr(first + 1));
        std::string directive, rest;
        words >> directive;
        std::getline(words, rest);
        Truth truth;
        if (directive == "ifdef" || directive == "ifndef") {
            std::istringstream name(rest);
            std::string macro;
            name >> macro;
            truth = isDefined(macro);
            if (directive == "ifndef" && truth) truth = !*truth;
        } else if (directive == "if" || directive == "elif") {
            truth = Condition(rest, isDefined).Value();
        }
        if (directive.starts_with("if")) {
            groups.push_back({isKept, isKept && truth != false, truth == true});
        } else if (directive == "elif" && !groups.empty()) {
            Group& group = groups.back();
            group.isKept = group.isParentKept && !group.isDecided && truth != false;
            group.isDecided = group.isDecided || truth == true;
        } else if (directive == "else" && !groups.empty()) {
            Group& group = groups.back();
            group.isKept = group.isParentKept && !group.isDecided;
            group.isDecided = true;
        } else if (directive == "endif" && !groups.empty()) {
            groups.pop_back();
        }
    }
}

/// How often `word` stands in `code` outside comments on the lines that the preprocessor may keep; never too few.
size_t CountKept(const std::string& code, std::string_view word, const IsDefined& isDefined) {
    size_t count = 0;
    ForEachKeptLine(code, isDefined, [&](std::string_view line) { count += CountWord(line, word); });
    return count;
}

/// What one stage of a variant with `keywords` defines, of a pass whose code tests `tested`.
IsDefined InStage(const Keywords& keywords, const Keywords& tested, bool isVertex) {
    return [&keywords, &tested, isVertex](const std::string& name) -> Truth {
        if (name == "VERTEX" || name == "FRAGMENT") return (name == "VERTEX") == isVertex;
        if (keywords.Has(name)) return true;
        if (tested.Has(name)) return false;
        return std::nullopt;
    };
}

/// The ways in which the engine's own vertex stages place a corner: by the object's rows, then the camera's view.
constexpr std::string_view kPlainPlacings[] = {"gl_Position=WorldToClip(ObjectToWorld(a_Position));",
                                               "gl_Position=ObjectToClip(a_Position);"};

/// Whether the vertex stage that the preprocessor keeps sets its position once, in one of the plain ways, and reads
/// the corner's position nowhere else but in the attribute's own declaration.
bool PlacesPlainly(const std::string& code, const IsDefined& isDefined) {
    size_t placings = 0, plain = 0, positions = 0;
    ForEachKeptLine(code, isDefined, [&](std::string_view line) {
        positions += CountWord(line, "a_Position");
        const size_t placed = CountWord(line, "gl_Position");
        if (placed == 0) return;
        std::string bare;
        for (const char c : line)
            if (c != ' ' && c != '\t') bare += c;
        // The common header's declaration, which places nothing.
        if (bare == "invariantgl_Position;") return;
        placings += placed;
        plain += std::ranges::find(kPlainPlacings, bare) != std::end(kPlainPlacings);
    });
    return placings == 1 && plain == 1 && positions == 2;
}

/// Every pass alive, so that the variants of all shaders can be dropped at once. Never destroyed, since shaders held
/// at namespace scope outlive it otherwise.
std::vector<ShaderPass*>& Living() {
    static auto* passes = new std::vector<ShaderPass*>;
    return *passes;
}

/// Whether the frame being drawn decides which variants stay.
bool g_dropsUnused = false;
/// How many programs of the variants that it leaves unused may stay compiled.
size_t g_spares = 0;

}  // namespace

ShaderPass::ShaderPass(const Shader& shader, ShaderSource::Pass source)
    : m_shader(shader), m_source(std::move(source)), m_tested(TestedKeywords(m_source.code)) {
    Living().push_back(this);
}

ShaderPass::~ShaderPass() {
    std::erase(Living(), this);
}

ShaderPass::Compiled& ShaderPass::At(Keywords keywords) {
    keywords &= m_tested;
    auto variant = std::ranges::find(m_variants, keywords, &Compiled::keywords);
    if (variant == m_variants.end())
        variant = m_variants.insert(variant, {keywords, Compile(keywords, m_toldFaults)});
    else if (variant->program->IsLost())
        variant->program = Compile(keywords, m_toldFaults);
    variant->isUsed = true;
    variant->lastUsed = FrameNumber();
    return *variant;
}

Program* ShaderPass::Variant(Keywords keywords) {
    Compiled& variant = At(keywords);
    return variant.program->Failed() ? nullptr : variant.program.get();
}

void ShaderPass::Prepare(Keywords keywords) {
    keywords &= m_tested;
    const auto variant = std::ranges::find(m_variants, keywords, &Compiled::keywords);
    if (variant != m_variants.end() && !variant->program->IsLost()) {
        variant->isUsed = true;
        variant->lastUsed = FrameNumber();
        return;
    }
    std::set<std::string> quiet;
    std::unique_ptr<Program> program = Compile(keywords, quiet);
    if (program->Failed()) return;
    if (variant == m_variants.end())
        m_variants.push_back({.keywords = keywords, .program = std::move(program), .lastUsed = FrameNumber()});
    else
        variant->program = std::move(program);
}

Program* ShaderPass::IdVariant(Keywords keywords) {
    Compiled& variant = At(keywords);
    if (!variant.ids || variant.ids->IsLost()) variant.ids = Compile(variant.keywords, m_toldFaults, true);
    return variant.ids->Failed() ? nullptr : variant.ids.get();
}

bool ShaderPass::KeepsShape(Keywords keywords) {
    Compiled& variant = At(keywords);
    if (variant.keepsShape) return *variant.keepsShape;
    const auto inStage = [&](bool isVertex) { return InStage(variant.keywords, m_tested, isVertex); };
    const std::string& code = m_source.code;
    // The clock is declared once with the camera's values; any other mention may move the corners.
    variant.keepsShape = CountKept(code, "discard", inStage(false)) == 0 &&
                         CountKept(code, "gl_FragDepth", inStage(false)) == 0 &&
                         CountKept(code, "u_Time", inStage(true)) <= 1;
    return *variant.keepsShape;
}

bool ShaderPass::ReadsClock(Keywords keywords) {
    Compiled& variant = At(keywords);
    if (variant.readsClock) return *variant.readsClock;
    const auto inStage = [&](bool isVertex) { return InStage(variant.keywords, m_tested, isVertex); };
    // The clock is declared once in each stage with the camera's values.
    const std::string& code = m_source.code;
    variant.readsClock = CountKept(code, "u_Time", inStage(true)) > 1 || CountKept(code, "u_Time", inStage(false)) > 1;
    return *variant.readsClock;
}

bool ShaderPass::PlacesCornersPlainly(Keywords keywords) {
    Compiled& variant = At(keywords);
    // What draws in its place is another variant.
    if (variant.program->Failed()) return false;
    if (variant.placesPlainly) return *variant.placesPlainly;
    const auto inStage = [&](bool isVertex) { return InStage(variant.keywords, m_tested, isVertex); };
    const std::string& code = m_source.code;
    variant.placesPlainly = PlacesPlainly(code, inStage(true)) && CountKept(code, "gl_FragDepth", inStage(false)) == 0;
    return *variant.placesPlainly;
}

void ShaderPass::MarkAllUnused() {
    for (ShaderPass* pass : Living()) {
        for (Compiled& variant : pass->m_variants) variant.isUsed = false;
    }
}

void ShaderPass::DropUnusedAfterNextFrame() {
    g_dropsUnused = true;
    g_spares = 0;
    MarkAllUnused();
}

void ShaderPass::SetAsideUnusedAfterNextFrame(size_t spares) {
    if (!g_dropsUnused) g_spares = spares;
    g_dropsUnused = true;
    MarkAllUnused();
}

int ShaderPass::EndFrame() {
    if (!std::exchange(g_dropsUnused, false)) return 0;
    const size_t spares = std::exchange(g_spares, 0);
    // One that failed holds nothing, and would log its fault again.
    const auto isUnused = [](const Compiled& variant) { return !variant.isUsed && !variant.program->Failed(); };
    // Of each unused variant, when it last drew and how many programs it holds.
    std::vector<std::pair<uint64_t, size_t>> unused;
    for (const ShaderPass* pass : Living()) {
        for (const Compiled& variant : pass->m_variants)
            if (isUnused(variant)) unused.emplace_back(variant.lastUsed, variant.ids ? 2 : 1);
    }
    // Those that drew last stay while their programs come to `spares` at most: those that last drew in one frame all
    // stay or all go. The rest go, from the frame of the first that would be one too many.
    std::ranges::sort(unused, std::ranges::greater{});
    uint64_t keptAfter = 0;
    size_t held = 0;
    for (size_t at = 0; at < unused.size() && !keptAfter; ++at) {
        held += unused[at].second;
        if (held > spares) keptAfter = unused[at].first + 1;
    }
    if (!keptAfter) return 0;
    const auto goes = [&](const Compiled& variant) { return isUnused(variant) && variant.lastUsed < keptAfter; };
    // Those that stay count as unused still, so that the next call that drops or sets aside may take them.
    size_t dropped = 0;
    for (ShaderPass* pass : Living()) dropped += std::erase_if(pass->m_variants, goes);
    return static_cast<int>(dropped);
}

std::unique_ptr<Program> ShaderPass::Compile(const Keywords& keywords, std::set<std::string>& toldFaults,
                                             bool drawsIds) const {
    ++Statistics().programs;
    std::string label = fmt::format("\"{}\"", m_shader.DeclaredName());
    std::string definitions;
    // Sorted, so that the text is the same in every run and the driver's cache finds it.
    std::vector<std::string> names = keywords.Names();
    std::ranges::sort(names);
    for (const std::string& name : names) {
        label += " +" + name;
        definitions += fmt::format("#define {} 1\n", name);
    }
    if (drawsIds)
        return std::make_unique<Program>(label + " ids", definitions, kIdVertexHead + m_source.code + kIdVertexTail,
                                         m_shader.Defaults(), toldFaults, kIdFragment);
    return std::make_unique<Program>(label, definitions, m_source.code, m_shader.Defaults(), toldFaults);
}

}  // namespace Engine::Gpu
