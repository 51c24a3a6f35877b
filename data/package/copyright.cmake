# Writes OUTPUT, the package's machine-readable copyright file (Debian's copyright format 1.0),
# from the licence in INPUT: its copyright line, then its text as the licence's body.
file(STRINGS "${INPUT}" lines)
set(holder "")
set(body "")
foreach(line IN LISTS lines)
  if(line MATCHES "^Copyright \\(c\\) (.+)$")
    set(holder "${CMAKE_MATCH_1}")
  elseif(holder AND line STREQUAL "")
    string(APPEND body " .\n")
  elseif(holder)
    string(APPEND body " ${line}\n")
  endif()
endforeach()
if(NOT holder)
  message(FATAL_ERROR "${INPUT} has no line \"Copyright (c) ...\"")
endif()
string(REGEX REPLACE "^ \\.\n" "" body "${body}")
file(WRITE "${OUTPUT}"
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: ${PACKAGE}\n"
     "\n"
     "Files: *\n"
     "Copyright: ${holder}\n"
     "License: Expat\n"
     "${body}")
