# Runs COMMAND (a ;-list) and passes only when it exits with STATUS, prints
# exactly the content of the file EXPECTED (when given), and says something
# matching ERROR on stderr (when given). A crash is never a pass.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT "${rc}" STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${rc}, not ${STATUS}\n--- stdout\n${out}--- stderr\n${err}")
endif()
if(DEFINED EXPECTED)
  file(READ "${EXPECTED}" want)
  if(NOT out STREQUAL want)
    message(FATAL_ERROR "--- printed\n${out}--- instead of\n${want}")
  endif()
endif()
if(DEFINED ERROR AND NOT err MATCHES "${ERROR}")
  message(FATAL_ERROR "stderr does not say \"${ERROR}\":\n${err}")
endif()
