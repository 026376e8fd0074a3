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

include_guard(GLOBAL)

# Language keys and file suffixes of the supported languages, in the order the library tests
# suffixes (cn, en, pt, ru, tw).
set(_CORVESSA_KEYS cn en pt ru tw)
set(_CORVESSA_SUFFIXES zh_CN en pt ru zh_TW)

# Runs lrelease on <ts> at build time; sets <out_var> to the .qm it writes into <out_dir>.
function(_corvessa_compile_qm ts out_dir out_var)
    get_filename_component(abs_ts "${ts}" ABSOLUTE)
    get_filename_component(name "${ts}" NAME_WE)
    set(qm "${out_dir}/${name}.qm")
    add_custom_command(OUTPUT "${qm}"
        COMMAND Qt5::lrelease -silent "${abs_ts}" -qm "${qm}"
        DEPENDS "${abs_ts}" Qt5::lrelease
        COMMENT "Compiling ${name}.qm"
        VERBATIM)
    set(${out_var} "${qm}" PARENT_SCOPE)
endfunction()

# Compiles <qrc> into <target>, uncompressed and without time stamps. <deps> are files that
# the collection holds and that are built first.
function(_corvessa_add_qrc target qrc name deps)
    if(NOT TARGET Qt5::rcc)
        find_package(Qt5Core 5.15 REQUIRED)
    endif()
    set(cpp "${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}.cpp")
    add_custom_command(OUTPUT "${cpp}"
        COMMAND Qt5::rcc --format-version 1 --no-compress --name "${name}" -o "${cpp}" "${qrc}"
        DEPENDS "${qrc}" ${deps} Qt5::rcc
        COMMENT "Compiling resources ${name}"
        VERBATIM)
    target_sources(${target} PRIVATE "${cpp}")
endfunction()

# Warns about names that the library would file or match other than the author meant.
function(_corvessa_check_ts_name ts)
    get_filename_component(file "${ts}" NAME)
    get_filename_component(base "${ts}" NAME_WE)
    string(REGEX REPLACE ".*_" "" key "${base}")
    string(TOLOWER "${key}" key)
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
    if(NOT TARGET Qt5::lrelease)
        find_package(Qt5LinguistTools 5.15 REQUIRED)
    endif()
    if(NOT TARGET ${target})
        message(FATAL_ERROR "corvessa_add_translations: ${target} is not a target")
    endif()
    if(NOT ARGN)
        message(FATAL_ERROR "corvessa_add_translations: no .ts files given for ${target}")
    endif()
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
    file(CONFIGURE OUTPUT "${qrc}" CONTENT
"<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/qm\">\n${entries}    </qresource>\n</RCC>\n")
    string(MAKE_C_IDENTIFIER "${target}_translations" name)
    _corvessa_add_qrc(${target} "${qrc}" "${name}" "${qms}")
endfunction()
