# Runs PROGRAM with ARGS (a ;-list) and passes only when it exits with STATUS
# and, when OUTPUT is given, its standard output matches that regular
# expression. A crash is never an exit status, so it never passes.
#   cmake -DPROGRAM=... -DARGS=... -DSTATUS=1 [-DOUTPUT=...] -P expect_exit.cmake
execute_process(COMMAND ${PROGRAM} ${ARGS}
                RESULT_VARIABLE status
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "expected exit status ${STATUS}, got ${status}\n${out}${err}")
endif()
if(DEFINED OUTPUT AND NOT out MATCHES "${OUTPUT}")
  message(FATAL_ERROR "output does not match \"${OUTPUT}\":\n${out}${err}")
endif()
