# The browser page, built with Emscripten into site/: index.html, its script and style, the
# module (kervo.js and kervo.wasm), the gallery of pointers and KERVO.COM. Static files only: any web
# server can serve the folder as it is.
set(site ${CMAKE_BINARY_DIR}/site)
kervo_sources(web_host_sources
  host/web/events.cpp
  host/web/keyboard.cpp
  host/web/keys.cpp
  host/web/page.cpp)
add_library(kervo_web_host STATIC ${web_host_sources})
target_link_libraries(kervo_web_host PUBLIC kervo_host)

add_executable(kervo_web
  web/companion.cpp
  web/folders.cpp
  web/main.cpp
  web/try_view.cpp)
target_link_libraries(kervo_web PRIVATE kervo_app kervo_msh kervo_web_host)
set_target_properties(kervo_web PROPERTIES OUTPUT_NAME kervo RUNTIME_OUTPUT_DIRECTORY ${site})
# The program blocks in its own loops: ASYNCIFY lets it yield to the browser where it waits.
# The page starts it once the folder has come out of IndexedDB.
set(web_link_options
  -sASYNCIFY -sASYNCIFY_IMPORTS=[web_wait] -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web -sFORCE_FILESYSTEM -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,callMain,allocateUTF8,UTF8ToString]
  -sINVOKE_RUN=0)
set(web_host_exports _main,_malloc,_free,_kervo_web_pointer,_kervo_web_key,_kervo_web_blur)
# One list item: Emscripten takes the names with commas between them.
string(JOIN "," companion_exports _kervo_web_msh _kervo_web_open_check _kervo_web_export_names
  _kervo_web_try _kervo_web_try_mouse _kervo_web_import _kervo_web_import_format)
target_link_options(kervo_web PRIVATE ${web_link_options}
  -sEXPORTED_FUNCTIONS=[${web_host_exports},${companion_exports}])

# The page tells the version in its footer.
configure_file(web/index.html ${site}/index.html @ONLY)
set(site_files page.js page.css manifest.json)
set(site_outputs)
foreach(f ${site_files})
  add_custom_command(OUTPUT ${site}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${f} ${site}/${f}
    DEPENDS web/${f})
  list(APPEND site_outputs ${site}/${f})
endforeach()
# The gallery, served beside the page so that ?open=NAME.msh opens one.
foreach(f ${gallery})
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${site}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${f} ${site}/${name}
    DEPENDS ${f})
  list(APPEND site_outputs ${site}/${name})
endforeach()
# The icon an installed page goes by, drawn from the gallery's arrow.
add_custom_command(OUTPUT ${site}/icon.svg
  COMMAND ${CMAKE_COMMAND} -DPOINTER=${PROJECT_SOURCE_DIR}/data/pointers/arrow.msh
          -DOUT=${site}/icon.svg -P ${PROJECT_SOURCE_DIR}/web/icon.cmake
  DEPENDS web/icon.cmake data/pointers/arrow.msh)
list(APPEND site_outputs ${site}/icon.svg)
# Files offered for download beside the page (KERVO.COM for a real DOS machine, say) are copied
# here the same way and listed in index.html's "dos" section.
add_custom_target(site ALL DEPENDS ${site_outputs})
add_dependencies(site kervo_web)
# KERVO.COM for download, when it is built: copied once its own target has made it.
if(TARGET kervo_com)
  add_custom_command(TARGET kervo_com POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${kervo_com} ${site}/KERVO.COM)
  add_dependencies(site kervo_com)
endif()
# The service worker, last: it lists every file of the site, and its version is their contents.
add_custom_target(site_worker ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/service-worker.js
          -P ${PROJECT_SOURCE_DIR}/web/service_worker.cmake
  COMMENT "Listing the site's files for its service worker")
add_dependencies(site_worker site)

# For the page test (tests/web/run.sh), beside the site: the page on the host's keyboard alone.
set(test_site ${CMAKE_BINARY_DIR}/test-site)
add_executable(kervo_web_bios_keys tests/web/bios_keys_page.cpp)
target_link_libraries(kervo_web_bios_keys PRIVATE kervo_web_host)
set_target_properties(kervo_web_bios_keys PROPERTIES OUTPUT_NAME bios_keys
                      RUNTIME_OUTPUT_DIRECTORY ${test_site})
target_link_options(kervo_web_bios_keys PRIVATE ${web_link_options}
  -sEXPORTED_FUNCTIONS=[${web_host_exports}])
# The same page on that program, made again whenever the page changes.
file(READ ${site}/index.html page)
string(REPLACE "<body>" "<body data-module=\"bios_keys.js\">" page "${page}")
file(WRITE ${test_site}/keys.html "${page}")
