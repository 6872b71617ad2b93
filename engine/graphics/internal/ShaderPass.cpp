#include "engine/graphics/internal/ShaderPass.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <utility>

#include <fmt/format.h>

#include "engine/graphics/Shader.h"
#include "engine/graphics/internal/Program.h"

namespace Engine::Gpu {

namespace {

/// The identifiers of a preprocessor line, the directive first; none for any other line.
std::vector<std::string> DirectiveNames(std::string line) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] != '#') return {};
    line.resize(std::min(line.find("//"), line.size()));
    std::ranges::replace_if(
        line, [](unsigned char c) { return !std::isalnum(c) && c != '_'; }, ' ');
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

/// Every pass alive, so that the variants of all shaders can be dropped at once. Never destroyed, since shaders held
/// at namespace scope outlive it otherwise.
std::vector<ShaderPass*>& Living() {
    static auto* passes = new std::vector<ShaderPass*>;
    return *passes;
}

/// Whether the frame being drawn decides which variants stay.
bool g_dropsUnused = false;

}  // namespace

ShaderPass::ShaderPass(const Shader& shader, ShaderSource::Pass source)
    : m_shader(shader), m_source(std::move(source)), m_tested(TestedKeywords(m_source.code)) {
    Living().push_back(this);
}

ShaderPass::~ShaderPass() {
    std::erase(Living(), this);
}

Program* ShaderPass::Variant(Keywords keywords) {
    keywords &= m_tested;
    auto variant = std::ranges::find(m_variants, keywords, &Compiled::keywords);
    if (variant == m_variants.end())
        variant = m_variants.insert(variant, {keywords, Compile(keywords)});
    else if (variant->program->IsLost())
        variant->program = Compile(keywords);
    variant->isUsed = true;
    return variant->program->Failed() ? nullptr : variant->program.get();
}

void ShaderPass::DropUnusedAfterNextFrame() {
    g_dropsUnused = true;
    for (ShaderPass* pass : Living()) {
        for (Compiled& variant : pass->m_variants) variant.isUsed = false;
    }
}

int ShaderPass::EndFrame() {
    if (!std::exchange(g_dropsUnused, false)) return 0;
    // One that failed holds nothing, and would log its fault again.
    const auto drops = [](const Compiled& variant) { return !variant.isUsed && !variant.program->Failed(); };
    size_t dropped = 0;
    for (ShaderPass* pass : Living()) dropped += std::erase_if(pass->m_variants, drops);
    return static_cast<int>(dropped);
}

std::unique_ptr<Program> ShaderPass::Compile(const Keywords& keywords) const {
    std::string label = fmt::format("\"{}\"", m_shader.DeclaredName());
    std::string definitions;
    // Sorted, so that the text is the same in every run and the driver's cache finds it.
    std::vector<std::string> names = keywords.Names();
    std::ranges::sort(names);
    for (const std::string& name : names) {
        label += " +" + name;
        definitions += fmt::format("#define {} 1\n", name);
    }
    return std::make_unique<Program>(label, definitions, m_source.code, m_shader.Defaults());
}

}  // namespace Engine::Gpu
