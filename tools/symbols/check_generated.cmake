# Regenerates one library and compares it with the shipped file.
execute_process(COMMAND ${GEN} ${IN} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_symbols failed on ${IN}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${SHIPPED} RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "${SHIPPED} is not what ${IN} gives: run make_symbols again")
endif()
