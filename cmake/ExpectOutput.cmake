# SPDX-License-Identifier: BSD-3-Clause
# cmake -DEXPECT=<regex> -DCOMMAND=<command;arguments> -P ExpectOutput.cmake
# Runs the command and fails unless it exits with 0 and its output matches the expression
# (CTest's PASS_REGULAR_EXPRESSION would ignore the exit code).
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE result OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
message("${out}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "exit code ${result}")
endif()
if(NOT out MATCHES "${EXPECT}")
    message(FATAL_ERROR "no match for: ${EXPECT}")
endif()
