# The browser page, built with Emscripten into site/: index.html, its script and style, the
# module (kervo.js and kervo.wasm) and the gallery of pointers. Static files only: any web
# server can serve the folder as it is.
set(site ${CMAKE_BINARY_DIR}/site)
kervo_sources(web_host_sources
  platform/host/web_events.cpp
  platform/host/web_keyboard.cpp
  platform/host/web_keys.cpp
  platform/host/web_page.cpp)
add_library(kervo_web_host STATIC ${web_host_sources})
target_link_libraries(kervo_web_host PUBLIC kervo_platform)

add_executable(kervo_web
  web/companion.cpp
  web/folders.cpp
  web/main.cpp)
target_link_libraries(kervo_web PRIVATE kervo_editor kervo_msh kervo_web_host)
set_target_properties(kervo_web PROPERTIES OUTPUT_NAME kervo RUNTIME_OUTPUT_DIRECTORY ${site})
# The program blocks in its own loops: ASYNCIFY lets it yield to the browser where it waits.
# The page starts it once the folder has come out of IndexedDB.
target_link_options(kervo_web PRIVATE
  -sASYNCIFY -sASYNCIFY_IMPORTS=[web_wait] -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web -sFORCE_FILESYSTEM -lidbfs.js
  -sEXPORTED_FUNCTIONS=[_main,_kervo_web_pointer,_kervo_web_key,_kervo_web_blur,_kervo_web_msh,_kervo_web_open_check]
  -sEXPORTED_RUNTIME_METHODS=[ccall,FS,IDBFS,callMain]
  -sINVOKE_RUN=0)

set(site_files index.html page.js page.css)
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
add_custom_target(site ALL DEPENDS ${site_outputs})
add_dependencies(site kervo_web)
