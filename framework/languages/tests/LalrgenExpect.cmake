# Checks that `lalrgen.py yacc --expect N` accepts the grammar with its own
# conflict count and refuses, writing nothing, a copy that has conflicts.
#   cmake -DPYTHON=... -DLALRGEN=... -DGRAMMAR=expr.y -DWORK=dir -P LalrgenExpect.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${PYTHON} ${LALRGEN} yacc ${GRAMMAR} ${WORK}/ok --expect 0
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the grammar was refused under --expect 0: ${err}")
endif()

execute_process(COMMAND ${PYTHON} ${LALRGEN} yacc ${GRAMMAR} ${WORK}/ok --expect 1
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "--expect 1 accepted a grammar without conflicts")
endif()

# Drop the precedence of '+' and '-': their rules now conflict.
file(READ ${GRAMMAR} text)
string(REPLACE "%left '+' '-'\n" "" broken "${text}")
if(broken STREQUAL text)
  message(FATAL_ERROR "the precedence line of '+' and '-' was not found")
endif()
file(WRITE ${WORK}/broken.y "${broken}")
execute_process(COMMAND ${PYTHON} ${LALRGEN} yacc ${WORK}/broken.y ${WORK}/broken --expect 0
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "a grammar with conflicts passed --expect 0")
endif()
if(NOT err MATCHES "shift/reduce")
  message(FATAL_ERROR "the refusal does not name the conflicts: ${err}")
endif()
file(GLOB written ${WORK}/broken/*)
if(written)
  message(FATAL_ERROR "tables were written for a refused grammar: ${written}")
endif()
