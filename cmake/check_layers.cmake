# The include check of cmake/layers.cmake, run as a script:
#   cmake -DSOURCE_DIR=src -DMANIFEST=layers_manifest.cmake -DSTAMP=file -P check_layers.cmake
# Every quoted include of every source must name a header of the source's
# own layer or of a layer it links, directly or through lower layers.
cmake_minimum_required(VERSION 3.25)
include(${MANIFEST})

include(${CMAKE_CURRENT_LIST_DIR}/layer_owner.cmake)

set(faults "")
foreach(entry IN LISTS checked)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 layer)
  list(GET parts 1 path)
  if(NOT EXISTS ${SOURCE_DIR}/${path})
    continue()  # removed since the last configure; the build configures again
  endif()
  file(STRINGS ${SOURCE_DIR}/${path} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    fablemoor_layer_owner("${header}" header_layer)
    if(header_layer STREQUAL "")
      string(APPEND faults "  src/${path} (${layer}) includes \"${header}\", which lies in no layer\n")
    elseif(NOT header_layer IN_LIST reach_${layer})
      string(APPEND faults
        "  src/${path} (${layer}) includes \"${header}\" of the layer ${header_layer}, "
        "which ${layer} does not link\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layers (cmake/layers.cmake):\n${faults}")
endif()
file(TOUCH ${STAMP})
