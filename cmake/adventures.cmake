# The bundled adventure the README's play command starts, written into
# ${CMAKE_BINARY_DIR}/adventures/. Temporary: a small adventure made by a
# generator, until the demo adventure's source and packer exist.
add_executable(make-sample-adventure adventures/make_sample_main.cpp
  tests/support/test_adventure.cpp)
target_link_libraries(make-sample-adventure PRIVATE fablemoor_engine)
target_include_directories(make-sample-adventure PRIVATE tests/support)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/adventures/DEMO.ADV
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/adventures
  COMMAND make-sample-adventure ${CMAKE_BINARY_DIR}/adventures DEMO
  DEPENDS make-sample-adventure
  COMMENT "Writing the sample adventure")
add_custom_target(adventures ALL DEPENDS ${CMAKE_BINARY_DIR}/adventures/DEMO.ADV)
