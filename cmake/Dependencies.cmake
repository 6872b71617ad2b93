# Every outside library as a target `Lib::<name>`. Header-only ones (GLM, Asio, msgpack, JSON, CLI11) need no target.

find_package(PkgConfig REQUIRED)

function(marchland_import name)
    pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${ARGN})
    add_library(Lib::${name} ALIAS PkgConfig::${name})
endfunction()

marchland_import(Benchmark benchmark)
marchland_import(Crypto libcrypto)
marchland_import(Curl libcurl)
marchland_import(FFmpeg libavformat libavcodec libavutil libswscale libswresample)
marchland_import(Fmt fmt)
marchland_import(Fonts freetype2 harfbuzz libunibreak libthai fontconfig)
marchland_import(Gles glesv2)
marchland_import(Gtest gmock_main)
marchland_import(Gtk gtk+-3.0)
marchland_import(Httplib cpp-httplib)
marchland_import(LuaJit luajit)
marchland_import(Lz4 liblz4)
marchland_import(OpenAl openal)
marchland_import(Protobuf protobuf)
marchland_import(Rsvg librsvg-2.0)
marchland_import(Sdl sdl2)
marchland_import(SdlImage SDL2_image)
marchland_import(SndFile sndfile)
marchland_import(TinyGltf tinygltf)
marchland_import(Vorbis vorbis ogg)
marchland_import(Zip libzip)

# Linked statically: the shared builds of these modules would pull in a second Lua interpreter.
find_library(LUA_CJSON_LIBRARY liblua5.1-cjson.a REQUIRED)
find_library(LUA_LPEG_LIBRARY liblua5.1-lpeg.a REQUIRED)
add_library(Lib::Lua INTERFACE IMPORTED GLOBAL)
target_link_libraries(Lib::Lua INTERFACE "${LUA_CJSON_LIBRARY}" "${LUA_LPEG_LIBRARY}" Lib::LuaJit)

# The compiler's own reader of stack frames, for the log's stack traces.
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libbacktrace.a OUTPUT_VARIABLE BACKTRACE_LIBRARY
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT IS_ABSOLUTE "${BACKTRACE_LIBRARY}")
    message(FATAL_ERROR "The compiler has no libbacktrace.a")
endif()
add_library(Lib::Backtrace INTERFACE IMPORTED GLOBAL)
target_link_libraries(Lib::Backtrace INTERFACE "${BACKTRACE_LIBRARY}")

find_program(PROTOC_PROGRAM protoc REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
