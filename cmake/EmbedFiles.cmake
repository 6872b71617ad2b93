# Run with -P: writes every file below FOLDER that matches PATTERNS (separated by |) into the C++ source OUTPUT, as the
# list that FUNCTION, declared in HEADER, gives.

string(REPLACE "|" ";" patterns "${PATTERNS}")
file(GLOB_RECURSE paths RELATIVE "${FOLDER}" ${patterns})
list(SORT paths)
set(entries "")
foreach(path IN LISTS paths)
    file(READ "${FOLDER}/${path}" text)
    string(APPEND entries "    {\"${path}\", R\"embedded(${text})embedded\"},\n")
endforeach()

file(WRITE "${OUTPUT}" "#include \"${HEADER}\"

static constexpr Engine::EmbeddedFile kFiles[] = {
${entries}};

std::span<const Engine::EmbeddedFile> ${FUNCTION}() {
    return kFiles;
}
")
