// Materials and shaders.

#include <fmt/format.h>

#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderSource.h"
#include "tools/pack/Importer.h"

namespace Pack {
namespace {

using namespace Engine;

/// Includes that start with "./" or "../" are content; the others are the engine's and stay.
std::string ReadShader(Import& import, const std::string& path) {
    // An include is resolved against the path of the shader given here, so "./Common.glsl" is
    // looked for beside that shader. Returning nothing is how the callback leaves an include in
    // the text.
    return ShaderSource::ExpandIncludes(import.ReadText(path), [&](std::string_view include) {
        return include.starts_with('.') ? std::optional(import.ReadText(Import::Resolve(include, path))) : std::nullopt;
    });
}

void ImportShader(Import& import) {
    const ShaderData shader{ReadShader(import, import.Path())};
    // The parsed result is dropped, because the asset keeps the expanded text itself.
    ShaderSource::Parse(shader.text);
    import.Add(Shader::kKind, Stored(shader));
}

void ImportMaterial(Import& import) {
    const JsonField source = import.ReadJson();
    source.Allow({"shader", "queue", "keywords", "tags", "values", "textures"});

    // A queue of -1 stands for a material that names none.
    MaterialData material{.shaderName = source["shader"].Text(), .queue = source["queue"].Int(-1)};
    // A text that ends with ".shader" is a path to content. Any other text has to be a name that
    // Shader::Find knows.
    if (material.shaderName.ends_with(".shader")) {
        material.shaderReference = import.Reference(source["shader"]);
        if (!import.Exists(material.shaderReference)) source["shader"].Fail("there is no " + material.shaderReference);
        // The name comes from inside the shader, not from its path. ReadShader expands the
        // includes as it does for ImportShader, so both parse the same text.
        material.shaderName = ShaderSource::Parse(ReadShader(import, material.shaderReference)).name;
    } else if (!Shader::Find(material.shaderName)) {
        source["shader"].Fail(fmt::format("the client has no shader \"{}\"", material.shaderName));
    }
    for (const JsonField& keyword : source["keywords"].Elements()) material.keywords.push_back(keyword.Text());
    for (const JsonField& tag : source["tags"].Members()) material.tags.emplace_back(tag.Key(), tag.Text());
    for (const JsonField& value : source["values"].Members())
        material.values.emplace_back(value.Key(), value.Vector4());
    for (const JsonField& texture : source["textures"].Members()) {
        material.textures.emplace_back(texture.Key(), import.Reference(texture));
    }
    import.Add(Material::kKind, Stored(material));
}

const Importer kMaterial({".mat"}, ImportMaterial);
const Importer kShader({".shader"}, ImportShader);
// Includes make no asset of their own. Their text reaches the output through ReadShader.
const Importer kInclude({".glsl"}, [](Import&) {});

}  // namespace
}  // namespace Pack
