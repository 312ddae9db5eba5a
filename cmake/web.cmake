# The player in a web browser: the engine, the browser face and entry point
# compiled to WebAssembly, and the static page around them. The page's files,
# and nothing else, go to FABLEMOOR_WEB_PAGE_DIR (build/web/ from
# scripts/build-web.sh), ready for any static host. The demo is packed by a
# native fablemoor-db, named by FABLEMOOR_HOST_DB.
set(FABLEMOOR_HOST_DB "" CACHE FILEPATH "A fablemoor-db built for this machine, to pack the demo")
if(NOT FABLEMOOR_HOST_DB)
  message(FATAL_ERROR "The browser build needs -DFABLEMOOR_HOST_DB=<native fablemoor-db>")
endif()
set(FABLEMOOR_WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the page's files go")
set(page_dir ${FABLEMOOR_WEB_PAGE_DIR})

# The key detection of adventures opened in the page is the database layer's.
set_target_properties(fablemoor_web PROPERTIES OUTPUT_NAME fablemoor SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${page_dir})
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
    OUTPUT ${page_dir}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/web/page/${file} ${page_dir}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/src/web/page/${file})
  list(APPEND web_page_outputs ${page_dir}/${file})
endforeach()

set(demo_source ${CMAKE_SOURCE_DIR}/adventures/demo.fab)
add_custom_command(
  OUTPUT ${page_dir}/DEMO.ADV
  COMMAND ${CMAKE_COMMAND} -E make_directory ${page_dir}
  COMMAND ${FABLEMOOR_HOST_DB} pack ${demo_source} -o ${page_dir}/DEMO.ADV
  DEPENDS ${demo_source} ${FABLEMOOR_HOST_DB}
  COMMENT "Packing the demo adventure for the page")
add_custom_target(web_page ALL DEPENDS ${web_page_outputs} ${page_dir}/DEMO.ADV)
