# Runs orbweave_check --werror over the example blocks of docs/scripting.md and the tutorial stage.
# test_docs writes each example's stage file (the wrapper of the reference's section 15) first.
#   cmake -DTEST_DOCS=<test_docs> -DCHECK=<orbweave_check> -DOUT=<folder> -DTUTORIAL=<file>
#         -P CheckReferenceExamples.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env ORBWEAVE_EXAMPLES_OUT=${OUT} ${TEST_DOCS} --gtest_filter=ReferenceExampleFiles.*
                RESULT_VARIABLE written OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT written EQUAL 0)
  message(FATAL_ERROR "test_docs could not write the examples:\n${log}")
endif()
file(GLOB examples ${OUT}/*.txt)
list(LENGTH examples count)
if(count EQUAL 0)
  message(FATAL_ERROR "no examples were written to ${OUT}")
endif()
execute_process(COMMAND ${CHECK} --werror ${examples} ${TUTORIAL}
                RESULT_VARIABLE checked OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "orbweave_check found problems in the reference's examples or the tutorial "
                      "(each file names the line of docs/scripting.md it comes from):\n${out}")
endif()
message(STATUS "${count} examples and the tutorial pass orbweave_check --werror")
