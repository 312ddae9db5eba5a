# The program's layers. Each layer owns the sources under some path prefixes
# of src/ (the longest prefix that matches a file decides its layer), is one
# static library, fablemoor_<layer>, and links only the layers it names, all
# declared before it. The include check, run by every build before any layer
# compiles, refuses a source that includes a header of a layer its own layer
# does not reach through its links: a layer that includes upward fails to build.
#
#   fablemoor_layer(<layer> OWNS <prefix>... [LINKS <layer>...]
#                   [PROGRAM <executable> [BROWSER]])
#
# A PROGRAM layer makes no library: it owns one program entry, made into the
# executable it names, linking the layers it names. A BROWSER program is made
# only in the browser build, the others only outside it.

set_property(GLOBAL PROPERTY fablemoor_layers "")

function(fablemoor_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "BROWSER" "PROGRAM" "OWNS;LINKS")
  get_property(known GLOBAL PROPERTY fablemoor_layers)
  set(reach ${layer})
  foreach(lower IN LISTS arg_LINKS)
    if(NOT lower IN_LIST known)
      message(FATAL_ERROR "layer ${layer} links ${lower}, which is not declared below it")
    endif()
    get_property(lower_reach GLOBAL PROPERTY fablemoor_reach_${lower})
    list(APPEND reach ${lower_reach})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL APPEND PROPERTY fablemoor_layers ${layer})
  set_property(GLOBAL PROPERTY fablemoor_owns_${layer} ${arg_OWNS})
  set_property(GLOBAL PROPERTY fablemoor_links_${layer} ${arg_LINKS})
  set_property(GLOBAL PROPERTY fablemoor_reach_${layer} ${reach})
  set_property(GLOBAL PROPERTY fablemoor_program_${layer} "${arg_PROGRAM}")
  set_property(GLOBAL PROPERTY fablemoor_browser_${layer} ${arg_BROWSER})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/layer_owner.cmake)

# Makes the libraries and the include check once every layer is declared.
function(fablemoor_make_layers)
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src
    ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  get_property(layers GLOBAL PROPERTY fablemoor_layers)
  set(manifest "")
  foreach(layer IN LISTS layers)
    set(sources_${layer} "")
    get_property(owns_${layer} GLOBAL PROPERTY fablemoor_owns_${layer})
    get_property(reach GLOBAL PROPERTY fablemoor_reach_${layer})
    string(APPEND manifest "set(owns_${layer} \"${owns_${layer}}\")\nset(reach_${layer} \"${reach}\")\n")
  endforeach()
  string(APPEND manifest "set(layers \"${layers}\")\n")
  set(checked "")
  foreach(path IN LISTS all_sources)
    fablemoor_layer_owner("${path}" owner)
    if(owner STREQUAL "")
      message(FATAL_ERROR "src/${path} lies in no layer (see cmake/layers.cmake)")
    endif()
    list(APPEND sources_${owner} ${CMAKE_SOURCE_DIR}/src/${path})
    list(APPEND checked "${owner}=${path}")
  endforeach()
  string(APPEND manifest "set(checked \"${checked}\")\n")
  file(WRITE ${CMAKE_BINARY_DIR}/layers_manifest.cmake "${manifest}")

  set(stamp ${CMAKE_BINARY_DIR}/layers_checked.stamp)
  list(TRANSFORM all_sources PREPEND ${CMAKE_SOURCE_DIR}/src/ OUTPUT_VARIABLE all_paths)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src
            -DMANIFEST=${CMAKE_BINARY_DIR}/layers_manifest.cmake -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${all_paths} ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
            ${CMAKE_BINARY_DIR}/layers_manifest.cmake
    COMMENT "Checking that every layer includes only the layers below it")
  add_custom_target(fablemoor_layer_check ALL DEPENDS ${stamp})

  foreach(layer IN LISTS layers)
    get_property(program GLOBAL PROPERTY fablemoor_program_${layer})
    get_property(links GLOBAL PROPERTY fablemoor_links_${layer})
    list(TRANSFORM links PREPEND fablemoor_)
    if(program)
      get_property(browser GLOBAL PROPERTY fablemoor_browser_${layer})
      if((browser AND EMSCRIPTEN) OR (NOT browser AND NOT EMSCRIPTEN))
        add_executable(${program} ${sources_${layer}})
        target_link_libraries(${program} PRIVATE ${links})
        add_dependencies(${program} fablemoor_layer_check)
      endif()
      continue()
    endif()
    set(compiled ${sources_${layer}})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(compiled)
      # Built when a program or test links it: a browser build makes no terminal face.
      add_library(fablemoor_${layer} STATIC EXCLUDE_FROM_ALL ${sources_${layer}})
      set(scope PUBLIC)
    else()
      add_library(fablemoor_${layer} INTERFACE ${sources_${layer}})
      set(scope INTERFACE)
    endif()
    target_include_directories(fablemoor_${layer} ${scope} ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(fablemoor_${layer} ${scope} ${links})
    add_dependencies(fablemoor_${layer} fablemoor_layer_check)
  endforeach()
endfunction()
