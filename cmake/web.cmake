# The player in a web browser: the engine, the browser face and entry point
# compiled to WebAssembly, and the static page around them, all in
# ${CMAKE_BINARY_DIR} (build/web/ from scripts/build-web.sh). The demo is packed
# by a native fablemoor-db, named by FABLEMOOR_HOST_DB.
set(FABLEMOOR_HOST_DB "" CACHE FILEPATH "A fablemoor-db built for this machine, to pack the demo")
if(NOT FABLEMOOR_HOST_DB)
  message(FATAL_ERROR "The browser build needs -DFABLEMOOR_HOST_DB=<native fablemoor-db>")
endif()

# The authors' library, for the key detection of adventures opened in the page;
# only what that uses is linked.
file(GLOB authoring_sources CONFIGURE_DEPENDS src/authoring/*.cpp)
add_library(fablemoor_authoring STATIC ${authoring_sources})
target_link_libraries(fablemoor_authoring PUBLIC fablemoor_engine)

add_executable(fablemoor_web src/web/web_main.cpp src/web/web_keyboard.cpp)
target_link_libraries(fablemoor_web PRIVATE fablemoor_engine fablemoor_authoring)
set_target_properties(fablemoor_web PROPERTIES OUTPUT_NAME fablemoor SUFFIX .js)
# A wait for a key unwinds the program's stack into a buffer and rewinds it
# when the key comes (Asyncify); the buffer holds the deepest waits with room.
target_link_options(fablemoor_web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE -sEXPORT_NAME=createFablemoor
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH
  -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=FS
  -sFORCE_FILESYSTEM
  -lidbfs.js)

# The page, copied beside the program.
set(web_page_files index.html fablemoor-page.js fablemoor.css)
set(web_page_outputs)
foreach(file IN LISTS web_page_files)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/web/page/${file} ${CMAKE_BINARY_DIR}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/src/web/page/${file})
  list(APPEND web_page_outputs ${CMAKE_BINARY_DIR}/${file})
endforeach()

set(demo_source ${CMAKE_SOURCE_DIR}/adventures/demo.fab)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/DEMO.ADV
  COMMAND ${FABLEMOOR_HOST_DB} pack ${demo_source} -o ${CMAKE_BINARY_DIR}/DEMO.ADV
  DEPENDS ${demo_source} ${FABLEMOOR_HOST_DB}
  COMMENT "Packing the demo adventure for the page")
add_custom_target(web_page ALL DEPENDS ${web_page_outputs} ${CMAKE_BINARY_DIR}/DEMO.ADV)
