# The browser build (emcmake): Box2D and SDL2 come from the prefix in
# CMAKE_FIND_ROOT_PATH (scripts/build-web builds them); the header-only
# libraries are the machine's own headers, seen through a folder of links so
# that no other host header leaks into the build.
set(SCREW_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${SCREW_HOST_INCLUDE})
foreach(dir nlohmann fmt stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "the browser build needs /usr/include/${dir}: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${SCREW_HOST_INCLUDE}/${dir} SYMBOLIC)
endforeach()

# Emscripten's libc++ has coroutines only as <experimental/coroutine>; the
# compiler takes them from there, the code names them as C++20 does.
set(SCREW_COMPAT_INCLUDE ${CMAKE_BINARY_DIR}/compat-include)
# file(CONFIGURE) rewrites a file only when its text changes, so that a new
# configure run does not rebuild everything.
file(CONFIGURE OUTPUT ${SCREW_COMPAT_INCLUDE}/coroutine @ONLY CONTENT [=[
#pragma once
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
]=])
include_directories(SYSTEM ${SCREW_COMPAT_INCLUDE})
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${SCREW_HOST_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
add_library(fmt_header_only INTERFACE)
target_include_directories(fmt_header_only SYSTEM INTERFACE ${SCREW_HOST_INCLUDE})
target_compile_definitions(fmt_header_only INTERFACE FMT_HEADER_ONLY)
add_library(fmt::fmt ALIAS fmt_header_only)

find_package(box2d 2.4 CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()
# What SDL's own JavaScript calls (Emscripten's SDL2 port would add them); in a
# file, because the build tools would each rewrite the "$" of their names.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/sdl-js-functions.json @ONLY
  CONTENT "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
add_link_options(-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-js-functions.json)

# The game throws and catches (bad level files, missing art): keep C++ exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Where the packaged data appears in the page's file system.
set(SCREW_DATA_DIR /game/data)
