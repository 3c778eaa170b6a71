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

# The game throws and catches (bad level files, missing art): keep C++ exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Where the packaged data appears in the page's file system.
set(SCREW_DATA_DIR /game/data)
