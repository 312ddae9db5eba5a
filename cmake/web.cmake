# The player in a web browser: the engine, the browser face and entry point
# compiled to WebAssembly, and the static page around them. The page's files,
# and nothing else, go to FABLEMOOR_WEB_PAGE_DIR (build/web/ from
# scripts/build-web.sh), ready for any static host. The demo is packed by a
# native fablemoor-db, named by FABLEMOOR_HOST_DB.

# Run as a script (cmake -P) after the page's files are built: writes the
# service worker from its template, naming its cache after a hash of those
# files, so that each build of the page replaces the one before it in the
# browser's cache. Takes PAGE_DIR, FILES (names parted by commas), TEMPLATE
# and OUTPUT.
if(CMAKE_SCRIPT_MODE_FILE)
  string(REPLACE "," ";" FILES "${FILES}")
  set(listed "")
  set(sums "")
  foreach(file IN LISTS FILES)
    file(SHA256 ${PAGE_DIR}/${file} sum)
    string(APPEND sums "${file} ${sum}\n")
    if(listed)
      string(APPEND listed ", ")
    endif()
    string(APPEND listed "'${file}'")
  endforeach()
  string(SHA256 version "${sums}")
  string(SUBSTRING ${version} 0 16 version)
  file(READ ${TEMPLATE} text)
  string(REPLACE "@FABLEMOOR_PAGE_VERSION@" "${version}" text "${text}")
  string(REPLACE "@FABLEMOOR_PAGE_FILES@" "${listed}" text "${text}")
  file(WRITE ${OUTPUT}.part "${text}")
  file(RENAME ${OUTPUT}.part ${OUTPUT})
  return()
endif()

set(FABLEMOOR_HOST_DB "" CACHE FILEPATH "A fablemoor-db built for this machine, to pack the demo")
if(NOT FABLEMOOR_HOST_DB)
  message(FATAL_ERROR "The browser build needs -DFABLEMOOR_HOST_DB=<native fablemoor-db>")
endif()
set(FABLEMOOR_WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the page's files go")
set(page_dir ${FABLEMOOR_WEB_PAGE_DIR})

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
set(web_page_files index.html fablemoor-page.js fablemoor.css fablemoor.webmanifest icon.svg
    icon-192.png icon-512.png)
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
# The service worker keeps all of them (and the page's address itself).
set(web_kept_files index.html fablemoor.js fablemoor.wasm DEMO.ADV ${web_page_files})
list(REMOVE_DUPLICATES web_kept_files)
list(JOIN web_kept_files "," web_kept_list)
set(web_kept_paths ${page_dir}/DEMO.ADV ${web_page_outputs})
add_custom_command(
  OUTPUT ${page_dir}/fablemoor-sw.js
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${page_dir} -DFILES=${web_kept_list}
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/src/web/page/fablemoor-sw.js
          -DOUTPUT=${page_dir}/fablemoor-sw.js -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS fablemoor_web $<TARGET_FILE:fablemoor_web> ${web_kept_paths}
          ${CMAKE_SOURCE_DIR}/src/web/page/fablemoor-sw.js ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Writing the page's service worker" VERBATIM)
add_custom_target(web_page ALL DEPENDS ${web_page_outputs} ${page_dir}/DEMO.ADV
                                       ${page_dir}/fablemoor-sw.js)
