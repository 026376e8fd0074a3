# SPDX-License-Identifier: BSD-3-Clause
#
# corvessa_add_translations(<target> <file.ts>... [QT_CATALOGUES <name>...] [FALL_THROUGH])
#
# Compiles the .ts files with lrelease at build time and builds the .qm files into <target> as
# resources under ":/qm", where QCorvessa finds them: uncompressed, so QTranslator reads them in
# place, and without time stamps, so a scan of ":/qm" lists them in name order. lrelease runs
# without -compress, whose output can make QTranslator read past the end of the file.
#
# Files named by locale (app_pt_BR.ts, app_ru_RU.ts, app_en_US.ts, app_zh_CN.ts, app_zh_TW.ts)
# are compiled under a resource name that files them under the library's key of their language
# (app_pt.qm, app_ru.qm, app_en.qm, app_zh_CN.qm, app_zh_TW.qm); the .ts files keep their names.
#
# The files of one base name (app_*.ts) are a set. Each language's catalogue is completed so
# that it answers every message of the set: a message that the language leaves untranslated, or
# does not have, reads as its source text. A switch leaves the languages chosen earlier installed
# behind the new one, and they would answer every gap. FALL_THROUGH compiles the files as they
# are, so that an earlier language answers what the current one leaves open.
#
# QT_CATALOGUES qtbase [qtmultimedia ...] compiles Qt's own catalogues of each language the set
# covers (from the translations directory of the Qt being built against) into a resource file
# of their own, filed under the same keys and completed the same way; English, for which Qt has
# no catalogue, gets one of Qt's source texts, so that Qt's buttons switch back to English too.
#
# At configure time it warns about what a host may not expect: a file of a language that is none
# of the library's five, two files of one set on one key, a locale whose key sets another
# locale, a name that another language's file suffix occurs in, a Qt catalogue that Qt lacks.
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

# The library's five languages, in the order it tests their file suffixes: keys, suffixes and
# the locale each key sets. A copy of the library's language table, which a test holds it to.
macro(_corvessa_languages)
    set(_corvessa_keys cn en pt ru tw)
    set(_corvessa_suffixes zh_CN en pt ru zh_TW)
    set(_corvessa_locales zh_CN en_US pt_BR ru_RU zh_TW)
endmacro()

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

# Writes <qrc>, a resource collection holding <qm>... under ":/qm".
function(_corvessa_write_qrc qrc)
    set(entries)
    foreach(qm IN LISTS ARGN)
        get_filename_component(name "${qm}" NAME)
        string(APPEND entries "        <file>${name}</file>\n")
    endforeach()
    file(GENERATE OUTPUT "${qrc}" CONTENT
"<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/qm\">\n${entries}    </qresource>\n</RCC>\n")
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

# Splits the name of a .ts file into its base and the locale it ends in: app_pt_BR.ts gives
# app and pt_BR, my_app_ru.ts my_app and ru, app_zh_Hant_TW.ts app and zh_Hant_TW. A name
# that ends in no locale (app.ts, APP_RU.ts) gives the whole name and an empty locale.
function(_corvessa_split_name file base_var locale_var)
    get_filename_component(name "${file}" NAME_WE)
    set(language "[a-z][a-z][a-z]?")
    set(script "[A-Z][a-z][a-z][a-z]")
    set(territory "([A-Z][A-Z]|[0-9][0-9][0-9])")
    set(base "${name}")
    set(locale "")
    foreach(pattern "${language}_${script}_${territory}" "${language}_${script}"
                    "${language}_${territory}" "${language}")
        if(name MATCHES "^(.+)_(${pattern})$")
            set(base "${CMAKE_MATCH_1}")
            set(locale "${CMAKE_MATCH_2}")
            break()
        endif()
    endforeach()
    set(${base_var} "${base}" PARENT_SCOPE)
    set(${locale_var} "${locale}" PARENT_SCOPE)
endfunction()

# Sets <out_var> to the library's key of <locale> (cn, en, pt, ru or tw), or to an empty
# string for a language that is none of the five. Chinese goes by its script, then by its
# territory: zh_Hans_HK is cn, zh_HK tw. This copies the rule of corvessaLanguageKey() in the
# public header, which a test holds it to.
function(_corvessa_locale_key locale out_var)
    string(REPLACE "-" "_" locale "${locale}")
    string(REGEX MATCH "^[a-zA-Z]+" language "${locale}")
    string(TOLOWER "${language}" language)
    set(key "")
    if(language STREQUAL "zh")
        if(locale MATCHES "_Hans(_|$)")
            set(key cn)
        elseif(locale MATCHES "_Hant(_|$)" OR locale MATCHES "_(TW|HK|MO)$")
            set(key tw)
        else()
            set(key cn)
        endif()
    elseif(language STREQUAL "en" OR language STREQUAL "ru" OR language STREQUAL "pt")
        set(key "${language}")
    endif()
    set(${out_var} "${key}" PARENT_SCOPE)
endfunction()

# Where the Qt being built against keeps its own catalogues.
function(_corvessa_qt_translations_dir out_var)
    get_property(qt GLOBAL PROPERTY _CORVESSA_QT)
    set(dir "${CORVESSA_QT_TRANSLATIONS_DIR}")
    if(NOT dir AND qt STREQUAL "Qt6" AND DEFINED QT6_INSTALL_PREFIX)
        set(dir "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}")
    elseif(NOT dir AND TARGET Qt5::qmake)
        get_target_property(qmake Qt5::qmake IMPORTED_LOCATION)
        execute_process(COMMAND "${qmake}" -query QT_INSTALL_TRANSLATIONS
            OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    set(${out_var} "${dir}" PARENT_SCOPE)
endfunction()

# How one .ts file goes into ":/qm": its set (base name), its key, and the resource name that
# files it under that key. Sets <prefix>_BASE, _LOCALE, _KEY and _NAME in the caller, and warns
# where the name gives the host something it may not expect.
function(_corvessa_plan_file ts prefix)
    _corvessa_languages()
    get_filename_component(file "${ts}" NAME)
    get_filename_component(name "${ts}" NAME_WE)
    _corvessa_split_name("${ts}" base locale)
    _corvessa_locale_key("${locale}" key)
    if(key)
        # Named for the key's own file suffix, so that loadLanguage() and loadAllLanguage() find
        # it under that key.
        list(FIND _corvessa_keys "${key}" row)
        list(GET _corvessa_suffixes ${row} suffix)
        list(GET _corvessa_locales ${row} key_locale)
        set(resource "${base}_${suffix}")
        string(REGEX MATCH "_([A-Z][A-Z]|[0-9][0-9][0-9])$" territory "${locale}")
        string(REGEX MATCH "_([A-Z][A-Z]|[0-9][0-9][0-9])$" key_territory "${key_locale}")
        if(territory AND NOT territory STREQUAL key_territory)
            message(WARNING "corvessa_add_translations: ${file} goes under the key '${key}', "
                "whose switch sets the locale ${key_locale}, not ${locale}")
        endif()
    else()
        set(resource "${name}")
        _corvessa_registry_key("${name}" key)
        if(NOT key IN_LIST _corvessa_keys)
            if(locale)
                set(what "${locale} is none of the library's languages")
            else()
                set(what "its name ends in no locale")
            endif()
            message(WARNING "corvessa_add_translations: ${file}: ${what}; it is compiled in as "
                "${name}.qm, under the key '${key}', which setCurrentLanguage() accepts but "
                "which sets no locale and shows under an empty name in getLanguageMap()")
        endif()
    endif()
    # loadLanguage() takes every file whose name contains a language's suffix.
    string(TOLOWER "${resource}.qm" lower_name)
    foreach(other IN LISTS _corvessa_suffixes)
        string(TOLOWER "${other}" lower_other)
        string(FIND "${lower_name}" "${lower_other}" at)
        if(at GREATER -1 AND NOT resource MATCHES "_${other}$")
            message(WARNING "corvessa_add_translations: ${file} is compiled in as ${resource}.qm, "
                "which contains '${other}', so loadLanguage() also installs it for that language")
        endif()
    endforeach()
    set(${prefix}_BASE "${base}" PARENT_SCOPE)
    set(${prefix}_LOCALE "${locale}" PARENT_SCOPE)
    set(${prefix}_KEY "${key}" PARENT_SCOPE)
    set(${prefix}_NAME "${resource}" PARENT_SCOPE)
endfunction()

# Compiles the catalogues <ins> of one set to <dir>/<name>.qm at build time, <names> in the
# order of <ins>: completed first unless <complete> is off. <source_only> holds LANG=NAME pairs
# for catalogues of the set's source texts alone. Appends the .qm files to <qms_var>.
function(_corvessa_compile_set dir complete ins names source_only qms_var)
    _corvessa_linguist_tools()
    get_property(tool GLOBAL PROPERTY _CORVESSA_TSCOMPLETE)
    set(pairs)
    set(reads)
    set(sources)
    set(compiled)
    list(LENGTH ins count)
    set(i 0)
    while(i LESS count)
        list(GET ins ${i} ts)
        list(GET names ${i} name)
        if(complete)
            list(APPEND pairs "${ts}=${dir}/complete/${name}.ts")
            list(APPEND sources "${dir}/complete/${name}.ts")
        else()
            list(APPEND reads --read "${ts}")
            list(APPEND sources "${ts}")
        endif()
        list(APPEND compiled "${dir}/${name}.qm")
        math(EXPR i "${i} + 1")
    endwhile()
    foreach(pair IN LISTS source_only)
        string(REGEX REPLACE "=.*" "" language "${pair}")
        string(REGEX REPLACE "^[^=]*=" "" name "${pair}")
        list(APPEND pairs --source-only "${language}=${dir}/complete/${name}.ts")
        list(APPEND sources "${dir}/complete/${name}.ts")
        list(APPEND compiled "${dir}/${name}.qm")
    endforeach()
    if(pairs)
        set(outputs ${sources})
        if(NOT complete)
            list(FILTER outputs INCLUDE REGEX "/complete/[^/]*$")
        endif()
        list(GET compiled 0 first)
        get_filename_component(first "${first}" NAME_WE)
        add_custom_command(OUTPUT ${outputs}
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}/complete"
            COMMAND ${tool} --lrelease "$<TARGET_FILE:${qt}::lrelease>" ${reads} ${pairs}
            DEPENDS ${ins} ${tool} ${qt}::lrelease
            COMMENT "Completing the catalogues of ${first}"
            VERBATIM)
    endif()
    list(LENGTH sources count)
    set(i 0)
    while(i LESS count)
        list(GET sources ${i} ts)
        list(GET compiled ${i} qm)
        _corvessa_lrelease("${ts}" "${qm}")
        math(EXPR i "${i} + 1")
    endwhile()
    set(${qms_var} ${${qms_var}} ${compiled} PARENT_SCOPE)
endfunction()

function(corvessa_add_translations target)
    cmake_parse_arguments(ARG "FALL_THROUGH" "" "QT_CATALOGUES" ${ARGN})
    _corvessa_check_arguments(corvessa_add_translations ${target} ${ARG_UNPARSED_ARGUMENTS})
    _corvessa_linguist_tools()
    _corvessa_languages()
    set(complete ON)
    if(ARG_FALL_THROUGH)
        set(complete OFF)
    endif()
    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_qm")
    file(MAKE_DIRECTORY "${out_dir}")

    # The sets, each file with its key; a second file of one set on one key is left out.
    set(bases)
    set(covered_keys) # each language the host's files cover, with the locale of its first file
    set(covered_locales)
    foreach(ts IN LISTS ARG_UNPARSED_ARGUMENTS)
        get_filename_component(abs_ts "${ts}" ABSOLUTE)
        get_filename_component(file "${ts}" NAME)
        _corvessa_plan_file("${abs_ts}" f)
        string(MAKE_C_IDENTIFIER "${f_BASE}" id)
        if(NOT f_BASE IN_LIST bases)
            list(APPEND bases "${f_BASE}")
            set(set_${id}_ts)
            set(set_${id}_names)
            set(set_${id}_keys)
            set(set_${id}_files)
        endif()
        list(FIND set_${id}_keys "${f_KEY}" taken)
        if(taken GREATER -1)
            list(GET set_${id}_files ${taken} first)
            message(WARNING "corvessa_add_translations: ${file} and ${first} both go under the "
                "key '${f_KEY}'; the host gets ${first} alone")
            continue()
        endif()
        list(APPEND set_${id}_ts "${abs_ts}")
        list(APPEND set_${id}_names "${f_NAME}")
        list(APPEND set_${id}_keys "${f_KEY}")
        list(APPEND set_${id}_files "${file}")
        if(NOT f_KEY IN_LIST covered_keys)
            list(APPEND covered_keys "${f_KEY}")
            # A placeholder for no locale: CMake drops a first empty element of a list.
            list(APPEND covered_locales "-${f_LOCALE}")
        endif()
    endforeach()

    set(qms)
    foreach(base IN LISTS bases)
        string(MAKE_C_IDENTIFIER "${base}" id)
        _corvessa_compile_set("${out_dir}" ${complete} "${set_${id}_ts}" "${set_${id}_names}"
                              "" qms)
    endforeach()
    _corvessa_write_qrc("${out_dir}/${target}_translations.qrc" ${qms})
    string(MAKE_C_IDENTIFIER "${target}_translations" name)
    _corvessa_add_qrc(${target} "${out_dir}/${target}_translations.qrc" "${name}" "${qms}")

    if(NOT ARG_QT_CATALOGUES)
        return()
    endif()
    # Qt's catalogues: for each language the host covers, the file of that locale, else of the
    # locale the key sets, cut at '_' as QTranslator cuts a name.
    _corvessa_qt_translations_dir(qt_dir)
    set(qt_out "${out_dir}/qt")
    file(MAKE_DIRECTORY "${qt_out}/converted")
    set(qt_qms)
    foreach(catalogue IN LISTS ARG_QT_CATALOGUES)
        set(ins)
        set(names)
        set(source_only)
        list(LENGTH covered_keys count)
        set(i -1)
        while(i LESS count)
            math(EXPR i "${i} + 1")
            if(i EQUAL count)
                break()
            endif()
            list(GET covered_keys ${i} key)
            list(GET covered_locales ${i} locale)
            string(SUBSTRING "${locale}" 1 -1 locale)
            list(FIND _corvessa_keys "${key}" row)
            if(row GREATER -1)
                list(GET _corvessa_suffixes ${row} suffix)
                list(GET _corvessa_locales ${row} key_locale)
                set(name "${catalogue}_${suffix}")
            elseif(locale)
                set(key_locale "")
                set(name "${catalogue}_${locale}")
            else()
                continue() # a file named for no language has no Qt catalogue
            endif()
            if(key STREQUAL "en")
                list(APPEND source_only "en=${name}")
                continue()
            endif()
            set(found "")
            foreach(candidate IN ITEMS ${locale} ${key_locale})
                while(candidate AND NOT found)
                    if(EXISTS "${qt_dir}/${catalogue}_${candidate}.qm")
                        set(found "${qt_dir}/${catalogue}_${candidate}.qm")
                    endif()
                    string(FIND "${candidate}" "_" cut REVERSE)
                    if(cut GREATER 0)
                        string(SUBSTRING "${candidate}" 0 ${cut} candidate)
                    else()
                        set(candidate "")
                    endif()
                endwhile()
            endforeach()
            if(NOT found)
                if(locale)
                    set(language "${locale}")
                else()
                    set(language "${key}")
                endif()
                message(WARNING "corvessa_add_translations: Qt has no ${catalogue} catalogue for "
                    "${language} in '${qt_dir}'; Qt's own texts read in English there")
                list(APPEND source_only "${language}=${name}")
                continue()
            endif()
            set(converted "${qt_out}/converted/${name}.ts")
            get_filename_component(found_name "${found}" NAME)
            add_custom_command(OUTPUT "${converted}"
                COMMAND ${qt}::lconvert -i "${found}" -o "${converted}"
                DEPENDS "${found}" ${qt}::lconvert
                COMMENT "Converting Qt's ${found_name}"
                VERBATIM)
            list(APPEND ins "${converted}")
            list(APPEND names "${name}")
        endwhile()
        _corvessa_compile_set("${qt_out}" ${complete} "${ins}" "${names}" "${source_only}"
                              qt_qms)
    endforeach()
    _corvessa_write_qrc("${qt_out}/${target}_qt_translations.qrc" ${qt_qms})
    string(MAKE_C_IDENTIFIER "${target}_qt_translations" name)
    _corvessa_add_qrc(${target} "${qt_out}/${target}_qt_translations.qrc" "${name}" "${qt_qms}")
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
