# SPDX-License-Identifier: BSD-3-Clause
#
# corvessa_add_translations(<target> <file.ts>... [QT_CATALOGUES <name>...] [QT_FROM_SYSTEM]
#                           [FALL_THROUGH] [QUIET] [PSEUDO_LOCALES] [COMPRESS]
#                           [LRELEASE_OPTIONS <option>...])
#
# Compiles the .ts files with lrelease at build time and builds the .qm files into <target> as
# resources under ":/qm", where QCorvessa finds them: uncompressed, so QTranslator reads them in
# place, and without time stamps, so a scan of ":/qm" lists them in name order. lrelease runs
# without -compress, whose output can make QTranslator read past the end of the file;
# LRELEASE_OPTIONS are passed to it as well (-idbased for a catalogue of qsTrId() texts).
#
# Every file of one call is one application's set, whatever its base names (app_*.ts beside
# help_*.ts and the host's own qt_*.ts). Each name is read against the call's other names:
# app_es_ar.ts beside app_ar.ts is Spanish of Argentina, nl_BE.ts a locale with no base, app.de.ts
# German of the set app; the file's language attribute decides where the name alone cannot, and
# a name that disagrees with it wins, said in the summary. A file that names no language and
# declares none (app.ts, a template) is left out, said in the summary. Each of the library's five
# keys takes, in each base, one file of its language: the one named by the key's own suffix,
# else the one of the key's default locale, else (not for English, which the source texts hold
# otherwise) the first in name order. Every other file is filed under the lower-case BCP 47 tag of
# its locale (app_pt_PT.ts under pt-pt, app_sr@latin.ts under sr-latn); a file of a language's
# default locale in one base (help_es_ES.ts) joins the language's plain file of another base
# (app_es.ts). Two languages under one key, or one locale twice in one base, fail the build,
# naming both files.
#
# Each language is one catalogue, <base>_<suffix or tag>.qm with the most common base, that
# answers every message of the call: the host's own files first, then its copies of Qt's, then
# Qt's own catalogue, then the source texts, so that no switch shows an earlier language's text.
# A set without a file of its source language (that of most files, English when none says) gets
# a catalogue of its source texts under that language's key. FALL_THROUGH leaves the source
# texts out, so that an earlier language answers what the current one leaves open.
#
# QT_CATALOGUES qtbase [qtmultimedia ...] adds Qt's own catalogues of each language (from the
# translations directory of the Qt being built against): the same locale, else the closest of
# the same language and script (pt_PT takes pt_BR's, zh_HK zh_TW's), and for qtbase Qt's old
# whole qt_xx.qm where Qt has no qtbase_xx.qm. English, and a language Qt has nothing of, read
# Qt's source texts. A host's .ts of dependencies alone (Qt's meta catalogue qt_fr.ts) is
# resolved against the call's files and Qt's directory.
#
# QT_FROM_SYSTEM embeds none of Qt's catalogues: each language reads Qt's at run time from that
# same translations directory, as a plain host and a distribution's packages do, and only Qt's
# source texts are embedded, once, so that every switch stays whole. A language reads its files
# of Qt's when it is first chosen; one whose file is missing or refused then still switches,
# with Qt's texts as their source texts.
#
# PSEUDO_LOCALES adds two languages made from the source texts, for development and CI builds:
# qps-ploc, every Latin letter accented, the text about 40 % longer and bracketed, so that a text
# never marked for translation stays plain and a label too short shows its cut end; and
# qps-plocm, every text inside a right-to-left override, the layout mirrored. Placeholders,
# mnemonics, tags, entities, line breaks and the spaces around a text stay as they are.
#
# COMPRESS stores the catalogues compressed, as rcc compresses by default: the binary is
# smaller, but Qt cannot read a compressed catalogue in place, so each one it loads is
# uncompressed onto the heap (see BENCHMARKS.md for what each way costs).
#
# One warning sums up what the host gets beyond the five languages, a line each; QUIET leaves it
# out. corvessa-tscomplete, which both this helper and the qmake feature run, decides every name;
# CORVESSA_TSCOMPLETE_EXECUTABLE (CMake) or CORVESSA_TSCOMPLETE (qmake) runs another, a native
# one in a cross build.
#
# corvessa_update_translations(<target> <file.ts>...)
#
# Adds a target <target>_lupdate, never part of the default build, that runs lupdate on the
# sources of <target> and updates the .ts files: `cmake --build . --target <target>_lupdate`.
#
# The functions run under the policies of CMake 3.16 whatever the host declares (the package
# includes this file under them), and keep no state in variables of the including directory.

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
    if(NOT TARGET ${qt}::lrelease OR NOT TARGET ${qt}::lupdate OR NOT TARGET ${qt}::lconvert)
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

# Runs lrelease on <ts> at build time, writing <qm>.
function(_corvessa_lrelease ts qm)
    _corvessa_linguist_tools()
    get_filename_component(name "${qm}" NAME)
    add_custom_command(OUTPUT "${qm}"
        COMMAND ${qt}::lrelease -silent "${ts}" -qm "${qm}"
        DEPENDS "${ts}" ${qt}::lrelease
        COMMENT "Compiling ${name}"
        VERBATIM)
endfunction()

# Runs lrelease on <ts> at build time; sets <out_var> to the .qm it writes into <out_dir>.
function(_corvessa_compile_qm ts out_dir out_var)
    get_filename_component(abs_ts "${ts}" ABSOLUTE)
    get_filename_component(name "${ts}" NAME_WE)
    _corvessa_lrelease("${abs_ts}" "${out_dir}/${name}.qm")
    set(${out_var} "${out_dir}/${name}.qm" PARENT_SCOPE)
endfunction()

# Compiles <qrc> into <target>, uncompressed and without time stamps. <deps> are files that
# the collection holds and that are built first.
function(_corvessa_add_qrc target qrc name deps)
    get_property(qt GLOBAL PROPERTY _CORVESSA_QT)
    if(NOT TARGET ${qt}::rcc)
        find_package(${qt} REQUIRED COMPONENTS Core)
    endif()
    get_filename_component(dir "${qrc}" DIRECTORY)
    set(cpp "${dir}/qrc_${name}.cpp")
    add_custom_command(OUTPUT "${cpp}"
        COMMAND ${qt}::rcc --format-version 1 --no-compress --name "${name}" -o "${cpp}" "${qrc}"
        DEPENDS "${qrc}" ${deps} ${qt}::rcc
        COMMENT "Compiling resources ${name}"
        VERBATIM)
    # Generated resource code has nothing for moc or uic; marked so, a host target with AUTOMOC
    # raises no CMP0071 warning whatever policies its project declares.
    set_source_files_properties("${cpp}" PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON)
    target_sources(${target} PRIVATE "${cpp}")
endfunction()

# Compiles <qrc> into <target> as rcc's big resources do: rcc writes the code that registers
# the collection, which is compiled into an object library of its own, and then copies the
# data into that object, so no compiler ever reads megabytes of generated arrays. Without time
# stamps, and uncompressed unless COMPRESS is given.
function(_corvessa_add_big_qrc target qrc name)
    cmake_parse_arguments(ARG "COMPRESS" "" "" ${ARGN})
    set(compress --no-compress)
    if(ARG_COMPRESS)
        set(compress)
    endif()
    get_property(qt GLOBAL PROPERTY _CORVESSA_QT)
    if(NOT TARGET ${qt}::rcc)
        find_package(${qt} REQUIRED COMPONENTS Core)
    endif()
    get_filename_component(dir "${qrc}" DIRECTORY)
    set(cpp "${dir}/qrc_${name}_pass1.cpp")
    set(object "${dir}/qrc_${name}${CMAKE_CXX_OUTPUT_EXTENSION}")
    add_custom_command(OUTPUT "${cpp}"
        COMMAND ${qt}::rcc --format-version 1 ${compress} --name "${name}" --pass 1
                -o "${cpp}" "${qrc}"
        DEPENDS "${qrc}" ${qt}::rcc
        COMMENT "Compiling resources ${name}"
        VERBATIM)
    set_source_files_properties("${cpp}" PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON)
    set(pass1 ${name}_corvessa_rcc)
    add_library(${pass1} OBJECT "${cpp}")
    set_target_properties(${pass1} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF
                          AUTOUIC OFF AUTORCC OFF)
    # The code is rcc's own: none of the host's flags or checks apply to it.
    add_custom_command(OUTPUT "${object}"
        COMMAND ${qt}::rcc --format-version 1 ${compress} --name "${name}" --pass 2
                --temp "$<TARGET_OBJECTS:${pass1}>" -o "${object}" "${qrc}"
        DEPENDS "${qrc}" ${pass1} "$<TARGET_OBJECTS:${pass1}>" ${qt}::rcc
        COMMENT "Embedding resources ${name}"
        VERBATIM)
    set_source_files_properties("${object}" PROPERTIES EXTERNAL_OBJECT ON GENERATED ON)
    target_sources(${target} PRIVATE "${object}")
endfunction()

# Where the Qt being built against keeps its own catalogues; with OPTIONAL empty when Qt does
# not tell.
function(_corvessa_qt_translations_dir out_var)
    get_property(qt GLOBAL PROPERTY _CORVESSA_QT)
    set(dir "${CORVESSA_QT_TRANSLATIONS_DIR}")
    # Qt's variables and imported targets belong to the directory that found Qt, which in a
    # host that adds Corvessa with add_subdirectory is not the host's: Qt is found here then.
    if(NOT dir AND qt STREQUAL "Qt6")
        if(NOT DEFINED QT6_INSTALL_PREFIX)
            find_package(Qt6 QUIET COMPONENTS Core)
        endif()
        if(DEFINED QT6_INSTALL_PREFIX)
            set(dir "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}")
        endif()
    elseif(NOT dir)
        if(NOT TARGET Qt5::qmake)
            find_package(Qt5 QUIET COMPONENTS Core)
        endif()
        if(TARGET Qt5::qmake)
            get_target_property(qmake Qt5::qmake IMPORTED_LOCATION)
            execute_process(COMMAND "${qmake}" -query QT_INSTALL_TRANSLATIONS
                OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        endif()
    endif()
    if(NOT dir AND NOT "OPTIONAL" IN_LIST ARGN)
        message(FATAL_ERROR "corvessa_add_translations: QT_CATALOGUES needs the directory of "
            "Qt's own catalogues, which ${qt} does not tell: set CORVESSA_QT_TRANSLATIONS_DIR")
    endif()
    set(${out_var} "${dir}" PARENT_SCOPE)
endfunction()

# The corvessa-tscomplete to run: at configure time a file that exists (the installed
# package's), else empty; the target to run at build time. CORVESSA_TSCOMPLETE_EXECUTABLE
# names another, as Qt's host tools are named in a cross build, where the package's own tool is
# of the target's architecture: a native build of the same version.
function(_corvessa_tscomplete target_var file_var)
    if(CORVESSA_TSCOMPLETE_EXECUTABLE)
        set(${target_var} "${CORVESSA_TSCOMPLETE_EXECUTABLE}" PARENT_SCOPE)
        set(${file_var} "${CORVESSA_TSCOMPLETE_EXECUTABLE}" PARENT_SCOPE)
        return()
    endif()
    get_property(tool GLOBAL PROPERTY _CORVESSA_TSCOMPLETE)
    set(file "")
    get_target_property(imported ${tool} IMPORTED)
    if(imported)
        get_target_property(file ${tool} LOCATION)
    endif()
    set(${target_var} ${tool} PARENT_SCOPE)
    set(${file_var} "${file}" PARENT_SCOPE)
endfunction()

function(corvessa_add_translations target)
    cmake_parse_arguments(ARG "FALL_THROUGH;QUIET;PSEUDO_LOCALES;COMPRESS;QT_FROM_SYSTEM" ""
        "QT_CATALOGUES;LRELEASE_OPTIONS"
        ${ARGN})
    _corvessa_check_arguments(corvessa_add_translations ${target} ${ARG_UNPARSED_ARGUMENTS})
    _corvessa_linguist_tools()
    _corvessa_tscomplete(tool tool_file)
    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_qm")
    file(MAKE_DIRECTORY "${out_dir}")
    set(ts_files)
    foreach(ts IN LISTS ARG_UNPARSED_ARGUMENTS)
        get_filename_component(abs_ts "${ts}" ABSOLUTE)
        # A line break cannot stand in a build rule; a ';' reaches this function already split
        # into two names, which cannot be told from two files: each fails here, named.
        if(abs_ts MATCHES "[\n\r]")
            message(FATAL_ERROR "corvessa_add_translations(${target}): the file name ${ts} "
                "holds a line break, which no build rule can hold: rename it")
        endif()
        if(NOT EXISTS "${abs_ts}")
            message(FATAL_ERROR "corvessa_add_translations(${target}): no such file: ${ts} "
                "(a file name with ';' reaches CMake as two names, which is not supported)")
        endif()
        list(APPEND ts_files "${abs_ts}")
    endforeach()

    # Qt's translations directory also resolves a host's catalogue of dependencies alone (Qt's
    # own qt_fr.ts), with or without QT_CATALOGUES.
    set(qt_args)
    if(ARG_QT_CATALOGUES)
        _corvessa_qt_translations_dir(qt_dir)
    else()
        _corvessa_qt_translations_dir(qt_dir OPTIONAL)
    endif()
    if(qt_dir)
        list(APPEND qt_args --qt-translations "${qt_dir}")
    endif()
    foreach(catalogue IN LISTS ARG_QT_CATALOGUES)
        list(APPEND qt_args --qt-catalogue "${catalogue}")
    endforeach()

    # The installed tool plans at configure time: a name clash fails there, and the summary is
    # the one warning. A tool built in the same tree plans when the build runs it.
    set(quiet)
    if(tool_file)
        execute_process(COMMAND "${tool_file}" --plan ${qt_args} ${ts_files}
            RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE said
            ERROR_STRIP_TRAILING_WHITESPACE)
        if(failed)
            message(FATAL_ERROR "corvessa_add_translations(${target}): ${said}")
        elseif(said AND NOT ARG_QUIET)
            message(WARNING "corvessa_add_translations(${target}): ${said}")
        endif()
        set(quiet --quiet)
    elseif(ARG_QUIET)
        set(quiet --quiet)
    endif()

    set(options)
    if(ARG_FALL_THROUGH)
        list(APPEND options --fall-through)
    endif()
    if(ARG_PSEUDO_LOCALES)
        list(APPEND options --pseudo-locales)
    endif()
    if(ARG_QT_FROM_SYSTEM)
        list(APPEND options --qt-from-system)
    endif()
    foreach(option IN LISTS ARG_LRELEASE_OPTIONS)
        list(APPEND options --lrelease-option "${option}")
    endforeach()
    list(APPEND options --lconvert "$<TARGET_FILE:${qt}::lconvert>")
    set(qrc "${out_dir}/${target}_translations.qrc")
    add_custom_command(OUTPUT "${qrc}"
        COMMAND ${tool} --lrelease "$<TARGET_FILE:${qt}::lrelease>" --out "${out_dir}"
                --qrc "${qrc}" ${quiet} ${options} ${qt_args} ${ts_files}
        DEPENDS ${ts_files} ${tool} ${qt}::lrelease ${qt}::lconvert
        COMMENT "Compiling the translations of ${target}"
        VERBATIM)
    string(MAKE_C_IDENTIFIER "${target}_translations" name)
    set(compress)
    if(ARG_COMPRESS)
        set(compress COMPRESS)
    endif()
    _corvessa_add_big_qrc(${target} "${qrc}" "${name}" ${compress})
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
