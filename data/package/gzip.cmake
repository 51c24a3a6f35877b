# Compresses INPUT into OUTPUT as Debian ships documents and man pages: gzip -9n, with no name or
# time inside, so that two builds of the same source agree byte for byte.
execute_process(COMMAND "${GZIP}" -9nc "${INPUT}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE failed)
if(failed)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "gzip could not compress ${INPUT}")
endif()
