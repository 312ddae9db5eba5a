# The bundled demo adventure that the README's play command starts: its source
# adventures/demo.fab, packed by the built fablemoor-db into
# ${CMAKE_BINARY_DIR}/adventures/DEMO.ADV.
set(demo_source ${CMAKE_SOURCE_DIR}/adventures/demo.fab)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/adventures/DEMO.ADV
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/adventures
  COMMAND fablemoor-db pack ${demo_source} -o ${CMAKE_BINARY_DIR}/adventures/DEMO.ADV
  DEPENDS fablemoor-db ${demo_source}
  COMMENT "Packing the demo adventure")
add_custom_target(adventures ALL DEPENDS ${CMAKE_BINARY_DIR}/adventures/DEMO.ADV)
