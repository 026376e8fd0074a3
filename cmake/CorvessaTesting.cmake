# SPDX-License-Identifier: BSD-3-Clause
# corvessa_add_test(<name> LABELS <label>...
#                   [SOURCES <file>...] [LIBRARIES <target>...]
#                   [COMMAND <target or program> <argument>...]
#                   [ENVIRONMENT <variable=value>...] [EXPECT_OUTPUT <regex>]
#                   [SKIP_RETURN_CODE <code>])
# Registers every test of the project with CTest, under labels (unit, threads, stress, install,
# tools, examples, gui, qml, fuzz) that select them: ctest --preset release -L unit. With SOURCES it
# builds a QtTest executable <name>, linked like a host links the library and with the tests'
# helpers, which is what runs unless COMMAND names something else. A COMMAND that starts with a
# target runs that executable; any other program, a script, runs the executables it starts
# behind $CORVESSA_TEST_WRAPPER. With CORVESSA_VALGRIND that wrapper is memcheck, and an invalid
# access or a use of an uninitialised value fails the test. With EXPECT_OUTPUT the run must
# exit with 0 and print a match. No argument may hold a ';', which CMake takes for a list's
# separator. A flavour registers what it can run: ThreadSanitizer the
# threads tests, the sanitizers and memcheck no installed-package test (its consumers are built
# without them), memcheck no stress test.
function(corvessa_add_test name)
    cmake_parse_arguments(T "" "EXPECT_OUTPUT;SKIP_RETURN_CODE"
        "LABELS;SOURCES;LIBRARIES;COMMAND;ENVIRONMENT" ${ARGN})
    if((CORVESSA_SANITIZE STREQUAL "thread" AND NOT "threads" IN_LIST T_LABELS)
        OR ("install" IN_LIST T_LABELS AND (CORVESSA_SANITIZE OR CORVESSA_VALGRIND))
        OR ("stress" IN_LIST T_LABELS AND CORVESSA_VALGRIND))
        return()
    endif()
    if(T_SOURCES)
        add_executable(${name} ${T_SOURCES})
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        target_link_libraries(${name} PRIVATE Corvessa::Corvessa ${CORVESSA_QT}::Test
                                              corvessa_test_support ${T_LIBRARIES})
        if(TARGET corvessa_fixtures)
            add_dependencies(${name} corvessa_fixtures)
        endif()
        if(NOT T_COMMAND)
            set(T_COMMAND ${name})
        endif()
    endif()
    set(wrapper)
    if(CORVESSA_VALGRIND)
        # nouserintercepts leaves the allocation-failure test its own operator new.
        set(wrapper "${CORVESSA_VALGRIND_EXECUTABLE}" --quiet --error-exitcode=99
            --track-origins=yes --leak-check=no --soname-synonyms=somalloc=nouserintercepts
            "--suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/valgrind.supp")
    endif()
    list(POP_FRONT T_COMMAND program)
    if(TARGET ${program})
        set(command ${wrapper} "$<TARGET_FILE:${program}>" ${T_COMMAND})
    else()
        set(command "${program}" ${T_COMMAND})
    endif()
    if(DEFINED T_EXPECT_OUTPUT)
        string(REPLACE ";" "\\;" command "${command}")
        set(command "${CMAKE_COMMAND}" "-DEXPECT=${T_EXPECT_OUTPUT}" "-DCOMMAND=${command}"
            -P "${PROJECT_SOURCE_DIR}/cmake/ExpectOutput.cmake")
    endif()
    add_test(NAME ${name} COMMAND ${command})
    string(REPLACE ";" " " wrapper "${wrapper}")
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVESSA_TEST_WRAPPER=${wrapper};${T_ENVIRONMENT}")
    if(DEFINED T_SKIP_RETURN_CODE)
        set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${T_SKIP_RETURN_CODE})
    endif()
endfunction()
