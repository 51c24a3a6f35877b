# Run by ctest around its tests (CTestCustom.cmake in the build, written by CMakeLists.txt):
# with -DCLEAR=ON before them it forgets the last run's reasons; after them it prints why each
# stage that was skipped was, which ctest itself does not say.
#   cmake -DNOTES=DIR [-DCLEAR=ON] -P tests/skipped_stages.cmake
if(CLEAR)
  file(REMOVE_RECURSE ${NOTES})
  return()
endif()
file(GLOB notes ${NOTES}/*)
if(notes)
  list(SORT notes)
  message("Stages skipped, and why:")
  foreach(note ${notes})
    file(READ ${note} reason)
    string(STRIP "${reason}" reason)
    message("  ${reason}")
  endforeach()
endif()
