# The page: screwpuzzle.js, .wasm and .data (levels, string table, fonts) next
# to index.html in build-web/site. Nothing is fetched from anywhere else.
set(SCREW_SITE ${CMAKE_BINARY_DIR}/site)
set(SCREW_PAGE_DIR ${CMAKE_SOURCE_DIR}/web)
set(SCREW_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
# SHELL: keeps CMake from folding the repeated option into one.
set(preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@${SCREW_DATA_DIR}")
foreach(font ${SCREW_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "the browser build packs ${font}: run scripts/setup")
  endif()
  list(APPEND preload "SHELL:--preload-file ${font}@${font}")
endforeach()

set_target_properties(screwpuzzle PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SCREW_SITE})
target_link_options(screwpuzzle PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -lidbfs.js "SHELL:--pre-js ${SCREW_PAGE_DIR}/page.js" ${preload})
set_property(TARGET screwpuzzle APPEND PROPERTY LINK_DEPENDS ${SCREW_PAGE_DIR}/page.js)

add_custom_command(OUTPUT ${SCREW_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${SCREW_PAGE_DIR}/index.html ${SCREW_SITE}/index.html
  DEPENDS ${SCREW_PAGE_DIR}/index.html)
add_custom_target(screwpuzzle_site ALL DEPENDS screwpuzzle ${SCREW_SITE}/index.html)
