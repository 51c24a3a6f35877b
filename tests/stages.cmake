# The stages of testing beyond the suites, each a ctest test with a label of its own, so that
# `ctest -L window` runs one and `ctest -N` lists them all (the suites have the label unit):
#   unit     besides the suites: the folders' include rules (layout) and what scripts/run.sh
#            installs
#   window   the real window under Xvfb (tests/window/run.sh)
#   page     the page in Chromium, Firefox and WebKit (tests/web/run.sh), a stage each, on the
#            Emscripten build that KERVO_WEB_BUILD names (scripts/web.sh build makes build-web)
#   dos      SHOW.COM with and without a mouse driver, and KERVO.COM, in DOSBox (tests/dos/)
#   install  the install (tests/install/run.sh)
#   package  the Debian package of a Release build, and the packager's fortify level
#   fuzz     bounded fuzzing, in a build with the fuzz targets (fuzz/run.sh)
#   soak     a long random run of the whole editor
#   release  the release built twice from the checkout's commit and compared byte for byte, then
#            its files checked, the site served and KERVO.ZIP run in DOSBox (tests/release/run.sh)
# A stage whose tools or build parts are missing is skipped with its reason (tests/stage.sh),
# which ctest's summary then lists; the test command makes every skip a failure. The stages
# side by side take displays, ports and folders of their own.

set(KERVO_WEB_BUILD "" CACHE PATH
    "The Emscripten build of the page for the page stage (scripts/web.sh build makes build-web)")

# Each skipped stage's reason, printed after the tests and forgotten before the next run.
set(skip_notes ${CMAKE_BINARY_DIR}/Testing/skipped)
set(skip_summary "\"${CMAKE_COMMAND}\" \"-DNOTES=${skip_notes}\"")
set(skip_summary_script "\"${PROJECT_SOURCE_DIR}/tests/skipped_stages.cmake\"")
file(WRITE ${CMAKE_BINARY_DIR}/CTestCustom.cmake
  "set(CTEST_CUSTOM_PRE_TEST [=[${skip_summary} -DCLEAR=ON -P ${skip_summary_script}]=])\n"
  "set(CTEST_CUSTOM_POST_TEST [=[${skip_summary} -P ${skip_summary_script}]=])\n")

# Adds stage NAME with LABEL, given up to TIMEOUT seconds, to run the command that follows; or,
# where SKIP is a reason, one that is skipped for it.
function(kervo_stage name label timeout skip)
  if(NOT skip STREQUAL "")
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/stage.sh skip ${skip})
  else()
    add_test(NAME ${name} COMMAND ${ARGN})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT ${timeout} SKIP_RETURN_CODE 77
                       ENVIRONMENT "KERVO_STAGE=${name};KERVO_SKIP_NOTES=${skip_notes}")
endfunction()

set(bin ${CMAKE_BINARY_DIR})
set(src ${PROJECT_SOURCE_DIR})
set(no_window "")
if(NOT TARGET kervo)
  set(no_window "this build has no window: configure with -DKERVO_WINDOW=ON")
endif()
set(com "")
set(no_com "this build makes no KERVO.COM: configure with -DKERVO_DOS=ON")
if(TARGET kervo_com)
  # As platform/com/kervo_com.cmake names it.
  set(com ${kervo_com})
  set(no_com "")
endif()

kervo_stage(layout unit 60 "" ${src}/tests/layout.sh ${src})
kervo_stage(scripts.run_installs unit 60 "" ${src}/tests/scripts/run_installs.sh ${src})

kervo_stage(window window 600 "${no_window}" ${src}/tests/window/run.sh $<TARGET_FILE:kervo>)
set(no_page "${no_window}")
if(NOT KERVO_WEB_BUILD)
  set(no_page "no Emscripten build of the page given (scripts/web.sh build makes build-web): configure with -DKERVO_WEB_BUILD=THAT_FOLDER")
endif()
foreach(engine chromium firefox webkit)
  kervo_stage(page.${engine} page 900 "${no_page}" ${src}/tests/web/run.sh ${KERVO_WEB_BUILD} ${bin}
              ${engine})
endforeach()

kervo_stage(dos.show_com dos 900 "" ${src}/tests/dos/run.sh ${bin})
kervo_stage(dos.no_driver dos 300 "" ${src}/tests/dos/no_driver.sh ${bin})
kervo_stage(dos.kervo_com dos 1800 "${no_com}" ${src}/tests/dos/kervo_com.sh ${bin} ${com})

# Both install the build (cmake --install writes its manifest into the build folder).
kervo_stage(install install 300 "${no_window}" ${src}/tests/install/run.sh ${bin} ${com})
set(no_package "${no_window}")
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  set(no_package "the package is made from a Release build: configure with -DCMAKE_BUILD_TYPE=Release")
elseif(no_com)
  set(no_package "the package holds KERVO.COM: configure with -DKERVO_DOS=ON")
endif()
kervo_stage(package package 900 "${no_package}" ${src}/tests/package/run.sh ${bin})
set_tests_properties(install package PROPERTIES RESOURCE_LOCK build_install)
kervo_stage(package.fortify package 300 "" ${src}/tests/package/fortify.sh ${src} ${CMAKE_CXX_COMPILER})

set(no_fuzz "")
if(NOT KERVO_FUZZ)
  set(no_fuzz "this build makes no fuzz targets: configure with clang++ and -DKERVO_FUZZ=ON")
endif()
kervo_stage(fuzz fuzz 1500 "${no_fuzz}" ${src}/fuzz/run.sh --build ${bin} 120)

kervo_stage(soak soak 1200 "" $<TARGET_FILE:kervo_soak> 20000)

# Of the checkout, not of this build: scripts/release.sh builds everything twice in folders of
# its own, the page with Emscripten too.
kervo_stage(release release 3600 "" ${src}/tests/release/run.sh)

# The longest first, when ctest runs several at once.
set_tests_properties(dos.kervo_com PROPERTIES COST 300)
set_tests_properties(fuzz PROPERTIES COST 250)
set_tests_properties(release PROPERTIES COST 200)
set_tests_properties(package dos.show_com page.chromium page.firefox page.webkit window soak
                     PROPERTIES COST 60)
