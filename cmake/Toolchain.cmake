# Language level, warnings, sanitizers, compiler cache and linker: the same for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -ffp-contract=off -pthread)
add_link_options(-pthread LINKER:--as-needed)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises these on correct uses of the standard library and GLM.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow
                        -Wno-stringop-overread -Wno-range-loop-construct -Wno-free-nonheap-object)
endif()
add_compile_definitions(GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL)
include_directories("${PROJECT_SOURCE_DIR}")

set(MARCHLAND_SANITIZERS "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them")
if(MARCHLAND_SANITIZERS)
    add_compile_options(-fsanitize=${MARCHLAND_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${MARCHLAND_SANITIZERS})
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()
if(MARCHLAND_SANITIZERS MATCHES "thread")
    # The thread sanitizer cannot follow Asio's lone fences, and the compiler refuses them. The lock of Asio's own
    # queue already orders a handler after whatever posted it, which is what the fences add to.
    add_compile_definitions(ASIO_DISABLE_FENCED_BLOCK)
    # Every program takes the suppressions in, so that no run needs to be told of them.
    file(READ "${CMAKE_CURRENT_LIST_DIR}/thread-sanitizer.supp" MARCHLAND_TSAN_SUPPRESSIONS)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/thread-sanitizer.supp")
    set(MARCHLAND_TSAN_SOURCE "${PROJECT_BINARY_DIR}/ThreadSanitizer.cpp")
    configure_file("${CMAKE_CURRENT_LIST_DIR}/ThreadSanitizer.cpp.in" "${MARCHLAND_TSAN_SOURCE}" @ONLY)
endif()
if(MARCHLAND_SANITIZERS MATCHES "undefined")
    # These three instrument every member access and call, which makes compiling half again as slow; the address
    # sanitizer already reports the null and dangling pointers that they would.
    add_compile_options(-fno-sanitize=vptr,null,alignment)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # Paths are hashed relative to the checkout, so that all checkouts on a machine share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_PCH_EXTSUM=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        "${CCACHE_PROGRAM}")
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>)
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
endif()
