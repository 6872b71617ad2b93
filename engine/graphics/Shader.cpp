/*
 * Turns parsed shader text into shaders and finds them again by name. A source's passes become
 * Gpu::ShaderPass objects grouped in levels, and its code is scanned once for uniform names, so
 * that Reads is a quick lookup. Find looks first among shaders made through Create, which are held
 * weakly, and then among the embedded ones, which are parsed on demand and kept. The global
 * properties, keywords and LOD limit are shared by the whole program; changing the limit changes
 * which passes a shader gives from then on.
 */
#include "engine/graphics/Shader.h"

#include <algorithm>
#include <climits>
#include <map>
#include <utility>

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetReader.h"
#include "engine/assets/AssetWriter.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/graphics/internal/EmbeddedShaders.h"
#include "engine/graphics/internal/Gpu.h"
#include "engine/graphics/internal/ShaderPass.h"

namespace Engine {

namespace {

const AssetKind<Shader> kRegistered;

// At the start no level is above this, so a shader draws with its first.
int g_maximumLod = INT_MAX;

/// The shaders made from content or code, oldest first.
std::vector<std::weak_ptr<Shader>>& Created() {
    static std::vector<std::weak_ptr<Shader>> shaders;
    return shaders;
}

// Looks for the declaration in the raw text, so that just the file that holds it is parsed. A file
// that fails to parse is logged and the search goes on, which ends in null if no other declares
// the name.
std::shared_ptr<Shader> ParseEmbedded(std::string_view name) {
    const std::string declaration = fmt::format("#pragma shader \"{}\"", name);
    for (const EmbeddedShader& file : EmbeddedShaders()) {
        if (!file.path.ends_with(".shader") || file.text.find(declaration) == std::string_view::npos) continue;
        try {
            return std::make_shared<Shader>(ShaderSource::Parse(file.text));
        } catch (const ShaderError& error) {
            Log::Error("shaders/{}, {}", file.path, error.what());
        }
    }
    return nullptr;
}

// The map owns what it holds, so an embedded shader outlives its users. A destroyed one is parsed
// anew and replaces its entry. A failure is not remembered: asking again searches again.
std::shared_ptr<Shader> FindEmbedded(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> parsed;
    if (const auto found = parsed.find(name); found != parsed.end() && !found->second->IsDestroyed())
        return found->second;
    auto shader = ParseEmbedded(name);
    if (shader) parsed[std::string(name)] = shader;
    return shader;
}

/// The names in declarations `uniform TYPE NAME;` and `PER_INSTANCE TYPE NAME;`, arrays and lists of names included.
void AddUniformNames(std::string_view code, std::vector<PropertyId>& names) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto trim = [&](std::string_view text) {
        text.remove_prefix(std::min(text.find_first_not_of(kSpace), text.size()));
        // For blank text the search gives npos, and adding 1 wraps it to 0, which leaves an empty
        // view.
        return text.substr(0, text.find_last_not_of(kSpace) + 1);
    };
    for (const std::string& statement : Text::Split(code, ';')) {
        // Only the statement's last line: a line before it may hold a comment or a directive.
        const std::string_view declaration = trim(std::string_view(statement).substr(statement.rfind('\n') + 1));
        if (!declaration.starts_with("uniform ") && !declaration.starts_with("PER_INSTANCE ")) continue;
        if (declaration.find_first_of("{}") != std::string_view::npos) continue;
        bool first = true;
        // From `uniform vec4 _A, _B[4]` the first part loses everything up to its last blank and
        // gives `_A`; the second is cut at the bracket and gives `_B`.
        for (const std::string& part : Text::Split(declaration, ',')) {
            std::string_view name = trim(std::string_view(part).substr(0, part.find('[')));
            // The first holds the qualifiers and the type before its name.
            if (std::exchange(first, false)) name.remove_prefix(name.find_last_of(kSpace) + 1);
            if (!name.empty()) names.emplace_back(name);
        }
    }
}

}  // namespace

void ShaderData::Write(AssetWriter& writer) const {
    writer.WriteText(text);
}

ShaderData ShaderData::Read(AssetReader& reader) {
    return {reader.ReadText()};
}

std::shared_ptr<Shader> Shader::Create(std::string_view text) {
    // Parsing comes first, so text that throws leaves the list untouched.
    auto shader = std::make_shared<Shader>(ShaderSource::Parse(text));
    // Entries of dead shaders are cleared here, which keeps the list from growing as shaders come
    // and go.
    std::erase_if(Created(), [](const auto& other) { return other.expired(); });
    Created().push_back(shader);
    return shader;
}

std::shared_ptr<Shader> Shader::Read(AssetReader& reader) {
    return Create(ShaderData::Read(reader).text);
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    // Walks from the newest back, so a shader made later hides an older one of the same name.
    for (auto entry = Created().rbegin(); entry != Created().rend(); ++entry) {
        if (auto shader = entry->lock(); shader && !shader->IsDestroyed() && shader->DeclaredName() == name)
            return shader;
    }
    return FindEmbedded(name);
}

bool Shader::IsEngineOwn(std::string_view name) {
    const auto found = Find(name);
    // Comparing pointers works because FindEmbedded gives the same cached object both times.
    return found && found == FindEmbedded(name);
}

PropertyBlock& Shader::Globals() {
    static PropertyBlock globals;
    return globals;
}

Keywords& Shader::GlobalKeywords() {
    static Keywords keywords;
    return keywords;
}

int Shader::GlobalMaximumLod() {
    return g_maximumLod;
}

void Shader::SetGlobalMaximumLod(int lod) {
    g_maximumLod = lod;
}

void Shader::DropVariantsUnusedByNextFrame() {
    Gpu::ShaderPass::DropUnusedAfterNextFrame();
}

void Shader::SetAsideVariantsUnusedByNextFrame() {
    Gpu::ShaderPass::SetAsideUnusedAfterNextFrame(kSparePrograms);
}

Shader::Shader(ShaderSource source)
    : m_declaredName(std::move(source.name)), m_queue(source.queue), m_tags(std::move(source.tags)) {
    SetName(m_declaredName);
    // Tag reads m_tags, which the initializer list has already filled.
    m_allowsMerging = Tag("Batching") != "Off";
    for (const ShaderSource::Property& property : source.properties) {
        m_defaults.SetVector(property.name, property.value);
        // A texture property `_Main` also gets the default `_Main_ST` of 1, 1, 0, 0, without the
        // text declaring it.
        if (property.isTexture) m_defaults.SetVector(property.name + "_ST", {1, 1, 0, 0});
    }
    for (ShaderSource::Level& level : source.levels) {
        m_levels.push_back({level.lod});
        for (ShaderSource::Pass& pass : level.passes) {
            // Both scans read the code before the pass is moved into its ShaderPass below. They
            // cover all levels, not just the one that draws now.
            m_samplesCameraDepth |= pass.code.find("sampler2D _CameraDepthTexture") != std::string::npos;
            AddUniformNames(pass.code, m_uniforms);
            m_levels.back().passes.push_back(std::make_unique<Gpu::ShaderPass>(*this, std::move(pass)));
        }
    }
    // Reads does a binary search, so the names must be sorted. Passes often repeat a uniform, and
    // sorting also brings the repeats together for `unique`.
    std::ranges::sort(m_uniforms);
    m_uniforms.erase(std::ranges::unique(m_uniforms).begin(), m_uniforms.end());
}

Shader::~Shader() = default;

bool Shader::Reads(PropertyId id) const {
    return std::ranges::binary_search(m_uniforms, id);
}

std::string_view Shader::Tag(std::string_view key) const {
    // If a tag is given twice, the first one counts.
    for (const auto& [name, value] : m_tags) {
        if (name == key) return value;
    }
    return {};
}

int Shader::PassCount() const {
    return static_cast<int>(Passes().size());
}

bool Shader::IsSupported() const {
    // The destroyed check is needed: without passes, `all_of` would answer true. The context is
    // checked before any variant is asked for.
    return Gpu::HasContext() && !IsDestroyed() &&
           std::ranges::all_of(Passes(), [](const auto& pass) { return pass->Variant(GlobalKeywords()) != nullptr; });
}

// The parser sorts levels from the highest LOD down. With levels 300, 200 and 100, a limit of 250
// gives the level 200, and a limit of 50 gives 100 as the last resort. The span points into the
// level, so it must not be kept past the shader's destruction.
std::span<const std::unique_ptr<Gpu::ShaderPass>> Shader::Passes() const {
    for (const Level& level : m_levels) {
        if (level.lod <= g_maximumLod || &level == &m_levels.back()) return level.passes;
    }
    return {};
}

void Shader::OnDestroy() {
    // Frees the passes, while the name, tags and defaults can still be read.
    m_levels.clear();
}

}  // namespace Engine
