# The few functions that every folder's CMakeLists.txt is made of. Sources are found by folder, never listed.

include(GoogleTest)

set(MARCHLAND_PRECOMPILED_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <coroutine> <cstdint> <cstring> <deque> <filesystem> <functional>
    <map> <memory> <mutex> <optional> <set> <span> <stdexcept> <string> <string_view> <thread> <typeindex>
    <unordered_map> <unordered_set> <variant> <vector>
    <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# A target that exists to compile headers once for all the targets that reuse it.
function(marchland_precompile name)
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/${name}.cpp" CONTENT "")
    add_library(${name} OBJECT "${PROJECT_BINARY_DIR}/${name}.cpp")
    target_precompile_headers(${name} PRIVATE ${ARGN})

    # A precompiled header's bytes differ from one build to the next, so ccache is given a digest of its text instead.
    list(TRANSFORM ARGN PREPEND "#include ")
    list(JOIN ARGN "\n" includes)
    set(folder "${PROJECT_BINARY_DIR}/CMakeFiles/${name}.dir")
    file(WRITE "${folder}/includes.h" "${includes}\n")
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -std=c++20 -E -P "${folder}/includes.h" OUTPUT_VARIABLE text
                    COMMAND_ERROR_IS_FATAL ANY)
    string(SHA256 digest "${text}")
    file(CONFIGURE OUTPUT "${folder}/cmake_pch.hxx.gch.sum" CONTENT "${digest}")
endfunction()

marchland_precompile(precompiled ${MARCHLAND_PRECOMPILED_HEADERS})
marchland_precompile(precompiled-tests ${MARCHLAND_PRECOMPILED_HEADERS} <gtest/gtest.h>)
target_link_libraries(precompiled-tests PRIVATE Lib::Gtest)

# Adds every folder directly below `parent` that has a CMakeLists.txt.
function(marchland_add_subdirectories parent)
    file(GLOB lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*/CMakeLists.txt")
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory("${folder}")
    endforeach()
endfunction()

# marchland_library(name [DEPENDS our libraries...] [USES outside libraries...] [SOURCES generated files...])
#
# All sources in and below the current folder, except those named main.cpp. The objects are linked whole rather than
# picked from an archive, so a class that only registers itself is never dropped, and a call against the arrows fails
# to link in that folder's tests. The compiling target is `<name>-objects`.
function(marchland_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;USES;SOURCES")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")

    add_library(${name}-objects OBJECT ${sources} ${arg_SOURCES})
    target_link_libraries(${name}-objects PRIVATE ${arg_USES})
    target_precompile_headers(${name}-objects REUSE_FROM precompiled)

    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE $<TARGET_OBJECTS:${name}-objects> ${arg_DEPENDS} $<LINK_ONLY:${name}-objects>)
endfunction()

# marchland_embed(variable FUNCTION name HEADER header [FOLDER folder] PATTERNS globs...)
#
# The files in and below the folder (by default the current one) that match the globs, compiled into the program: `name()`, declared in
# `header`, gives them as a span of `Engine::EmbeddedFile`, paths relative to the folder. `variable` names the source,
# for the library's SOURCES.
function(marchland_embed variable)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FUNCTION;HEADER;FOLDER" "PATTERNS")
    set(folder "${CMAKE_CURRENT_SOURCE_DIR}")
    if(arg_FOLDER)
        set(folder "${arg_FOLDER}")
    endif()
    list(TRANSFORM arg_PATTERNS PREPEND "${folder}/" OUTPUT_VARIABLE globs)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${globs})
    list(JOIN globs "|" patterns)
    string(MAKE_C_IDENTIFIER "${arg_FUNCTION}" stem)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/${stem}.cpp")
    set(script "${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake")
    add_custom_command(OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" "-DFOLDER=${folder}" "-DPATTERNS=${patterns}" "-DFUNCTION=${arg_FUNCTION}"
                "-DHEADER=${arg_HEADER}" "-DOUTPUT=${output}" -P "${script}"
        DEPENDS "${script}" ${files}
        COMMENT "Embedding ${arg_FUNCTION}" VERBATIM)
    set(${variable} "${output}" PARENT_SCOPE)
endfunction()

# marchland_executable(name source libraries...)
function(marchland_executable name source)
    add_executable(${name} ${source} ${MARCHLAND_TSAN_SOURCE})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_precompile_headers(${name} REUSE_FROM precompiled)
endfunction()

# marchland_tests([FOLDER path] DEPENDS libraries... [NEEDS targets to build first...])
#
# The sources directly in a folder below tests/ (by default the current one) as the executable `test-<path>`.
function(marchland_tests)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "FOLDER" "DEPENDS;NEEDS")
    if(NOT arg_FOLDER)
        set(arg_FOLDER "${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}/tests" "${arg_FOLDER}")
    string(REPLACE "/" "-" name "test-${path}")
    file(GLOB sources CONFIGURE_DEPENDS "${arg_FOLDER}/*.cpp")

    add_executable(${name} ${sources} ${MARCHLAND_TSAN_SOURCE})
    target_link_libraries(${name} PRIVATE ${arg_DEPENDS} support-common Lib::Gtest)
    target_precompile_headers(${name} REUSE_FROM precompiled-tests)
    if(arg_NEEDS)
        add_dependencies(${name} ${arg_NEEDS})
    endif()
    gtest_discover_tests(${name} TEST_PREFIX "${path}/" DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT 600)
endfunction()

# The names of all engine libraries, for the targets that stand on the whole engine.
function(marchland_engine_libraries result)
    file(GLOB lists CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/engine/*/CMakeLists.txt")
    list(TRANSFORM lists REPLACE "engine/(.*)/CMakeLists.txt" "engine-\\1")
    set(${result} ${lists} PARENT_SCOPE)
endfunction()
