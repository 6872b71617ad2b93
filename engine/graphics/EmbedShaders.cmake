# Run with -P: writes every shader file below FOLDER into the C++ source OUTPUT.

file(GLOB_RECURSE paths RELATIVE "${FOLDER}" "${FOLDER}/*.shader" "${FOLDER}/*.glsl")
set(entries "")
foreach(path IN LISTS paths)
    file(READ "${FOLDER}/${path}" text)
    string(APPEND entries "    {\"${path}\", R\"embedded(${text})embedded\"},\n")
endforeach()

file(WRITE "${OUTPUT}" "#include \"engine/graphics/internal/EmbeddedShaders.h\"

static constexpr Engine::EmbeddedShader kFiles[] = {
${entries}};

std::span<const Engine::EmbeddedShader> Engine::EmbeddedShaders() {
    return kFiles;
}
")
