# SPDX-License-Identifier: BSD-3-Clause
#
# corvessa_add_translations(<target> <file.ts>...)
#
# Compiles the .ts files with lrelease at build time and builds the resulting .qm files into
# <target> as resources under ":/qm", where QCorvessa finds them. The resources are stored
# uncompressed, so QTranslator reads them in place, and without time stamps, so a scan of ":/qm"
# lists them in name order. lrelease runs without -compress: its compressed output can make
# QTranslator read past the end of the file.
#
# At configure time it warns about a file name that would not be filed under the language key
# of a supported language, or that a language's file-suffix match would also pick up.
#
# corvessa_update_translations(<target> <file.ts>...)
#
# Adds a target <target>_lupdate, never part of the default build, that runs lupdate on the
# sources of <target> and updates the .ts files: `cmake --build . --target <target>_lupdate`.

include_guard(GLOBAL)

# The Qt whose tools the helper runs: the major Corvessa was built for (the package sets it;
# a build that includes this file directly sets CORVESSA_QT_MAJOR_VERSION, default 5). The
# tools are always reached through Qt's imported targets: the lrelease on the PATH may be
# another major's.
if(NOT DEFINED CORVESSA_QT_MAJOR_VERSION)
    set(CORVESSA_QT_MAJOR_VERSION 5)
endif()
set_property(GLOBAL PROPERTY _CORVESSA_QT "Qt${CORVESSA_QT_MAJOR_VERSION}")

# Sets qt in the caller to Qt5 or Qt6, after finding that Qt's Linguist tools.
macro(_corvessa_linguist_tools)
    get_property(qt GLOBAL PROPERTY _CORVESSA_QT)
    if(NOT TARGET ${qt}::lrelease OR NOT TARGET ${qt}::lupdate)
        find_package(${qt} REQUIRED COMPONENTS LinguistTools)
    endif()
endmacro()

# Fails unless <target> is a target and .ts files are given.
function(_corvessa_check_arguments command target)
    if(NOT TARGET ${target})
        message(FATAL_ERROR "${command}: ${target} is not a target")
    endif()
    if(NOT ARGN)
        message(FATAL_ERROR "${command}: no .ts files given for ${target}")
    endif()
endfunction()

# Language keys and file suffixes of the supported languages, in the order the library tests
# suffixes (cn, en, pt, ru, tw).
set(_CORVESSA_KEYS cn en pt ru tw)
set(_CORVESSA_SUFFIXES zh_CN en pt ru zh_TW)

# Runs lrelease on <ts> at build time; sets <out_var> to the .qm it writes into <out_dir>.
function(_corvessa_compile_qm ts out_dir out_var)
    get_filename_component(abs_ts "${ts}" ABSOLUTE)
    get_filename_component(name "${ts}" NAME_WE)
    set(qm "${out_dir}/${name}.qm")
    _corvessa_linguist_tools()
    add_custom_command(OUTPUT "${qm}"
        COMMAND ${qt}::lrelease -silent "${abs_ts}" -qm "${qm}"
        DEPENDS "${abs_ts}" ${qt}::lrelease
        COMMENT "Compiling ${name}.qm"
        VERBATIM)
    set(${out_var} "${qm}" PARENT_SCOPE)
endfunction()

# Compiles <qrc> into <target>, uncompressed and without time stamps. <deps> are files that
# the collection holds and that are built first.
function(_corvessa_add_qrc target qrc name deps)
    get_property(qt GLOBAL PROPERTY _CORVESSA_QT)
    if(NOT TARGET ${qt}::rcc)
        find_package(${qt} REQUIRED COMPONENTS Core)
    endif()
    set(cpp "${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}.cpp")
    add_custom_command(OUTPUT "${cpp}"
        COMMAND ${qt}::rcc --format-version 1 --no-compress --name "${name}" -o "${cpp}" "${qrc}"
        DEPENDS "${qrc}" ${deps} ${qt}::rcc
        COMMENT "Compiling resources ${name}"
        VERBATIM)
    target_sources(${target} PRIVATE "${cpp}")
endfunction()

# Sets <out_var> to the registry key loadAllLanguage() files <file> under: the last
# '_'-separated part of the name up to its first dot, lower-cased. This copies the library's
# rule, which a test holds against the library on a table of names.
function(_corvessa_registry_key file out_var)
    get_filename_component(base "${file}" NAME_WE)
    string(REGEX REPLACE ".*_" "" key "${base}")
    string(TOLOWER "${key}" key)
    set(${out_var} "${key}" PARENT_SCOPE)
endfunction()

# Warns about names that the library would file or match other than the author meant.
function(_corvessa_check_ts_name ts)
    get_filename_component(file "${ts}" NAME)
    get_filename_component(base "${ts}" NAME_WE)
    _corvessa_registry_key("${ts}" key)
    if(NOT key IN_LIST _CORVESSA_KEYS)
        string(REPLACE ";" ", " suffixes "${_CORVESSA_SUFFIXES}")
        message(WARNING "corvessa_add_translations: ${file} would be filed under the key "
            "'${key}', which is no language key; name it <base>_<suffix>.ts with a suffix of "
            "${suffixes}")
        return()
    endif()
    list(FIND _CORVESSA_KEYS "${key}" own)
    list(GET _CORVESSA_SUFFIXES ${own} own_suffix)
    string(TOLOWER "${base}.qm" lower_name)
    foreach(suffix IN LISTS _CORVESSA_SUFFIXES)
        string(TOLOWER "${suffix}" lower_suffix)
        if(NOT suffix STREQUAL own_suffix)
            string(FIND "${lower_name}" "${lower_suffix}" at)
            if(at GREATER -1)
                message(WARNING "corvessa_add_translations: ${file} contains '${suffix}', so "
                    "loadLanguage() also installs it for that language")
            endif()
        endif()
    endforeach()
endfunction()

function(corvessa_add_translations target)
    _corvessa_check_arguments(corvessa_add_translations ${target} ${ARGN})
    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_qm")
    file(MAKE_DIRECTORY "${out_dir}")
    set(qms)
    set(entries)
    foreach(ts IN LISTS ARGN)
        _corvessa_check_ts_name("${ts}")
        _corvessa_compile_qm("${ts}" "${out_dir}" qm)
        get_filename_component(qm_name "${qm}" NAME)
        list(APPEND qms "${qm}")
        string(APPEND entries "        <file>${qm_name}</file>\n")
    endforeach()
    set(qrc "${out_dir}/${target}_translations.qrc")
    file(GENERATE OUTPUT "${qrc}" CONTENT
"<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/qm\">\n${entries}    </qresource>\n</RCC>\n")
    string(MAKE_C_IDENTIFIER "${target}_translations" name)
    _corvessa_add_qrc(${target} "${qrc}" "${name}" "${qms}")
endfunction()

function(corvessa_update_translations target)
    _corvessa_check_arguments(corvessa_update_translations ${target} ${ARGN})
    _corvessa_linguist_tools()
    set(ts_files)
    foreach(ts IN LISTS ARGN)
        get_filename_component(abs_ts "${ts}" ABSOLUTE)
        list(APPEND ts_files "${abs_ts}")
    endforeach()
    get_target_property(source_dir ${target} SOURCE_DIR)
    # The target's own sources, not the rules and resource code the build generates.
    set(sources "$<FILTER:$<TARGET_PROPERTY:${target},SOURCES>,INCLUDE,\\.(c|cc|cpp|cxx|h|hh|hpp|ui|qml|js)$>")
    set(sources "$<FILTER:${sources},EXCLUDE,/qrc_[^/]*$>")
    add_custom_target(${target}_lupdate
        COMMAND ${qt}::lupdate -silent "${sources}" -ts ${ts_files}
        WORKING_DIRECTORY "${source_dir}"
        COMMENT "Updating the translations of ${target}"
        COMMAND_EXPAND_LISTS
        VERBATIM)
endfunction()
