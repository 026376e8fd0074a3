#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Installs the build tree into a scratch prefix, then builds and runs a host against the
# installed copy twice: through find_package() and through pkg-config. The Qt 6 build also
# installs a Qt 5 build of the same sources into the same prefix: the two share no file, and
# a host of each major builds against its own.
#   run.sh <build dir> <source dir of this test> <scratch dir> <Qt major> <source tree>
set -euo pipefail
build=$1
here=$2
scratch=$3
major=$4
source=$5
rm -rf "$scratch"
mkdir -p "$scratch"
prefix="$scratch/prefix"
# The libdir the build installs into: lib, or lib/x86_64-linux-gnu as a distribution sets it.
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[^=]*=//p' "$build/CMakeCache.txt")
# Run by make (make -jN test, as debhelper runs the suite), the builds here take the N that
# make was given, and none of its jobserver, whose descriptors ctest does not pass on (a make
# below would warn that it is unavailable); run by ctest alone, they use every core.
jobs=$(nproc)
case " ${MAKEFLAGS:-} " in
    *" -j"[0-9]*) jobs=$(printf '%s\n' "$MAKEFLAGS" | sed -n 's/.* -j\([0-9][0-9]*\).*/\1/p') ;;
esac
unset MAKEFLAGS MFLAGS MAKELEVEL
parallel=(-j "$jobs")

cmake --install "$build" --prefix "$prefix" >/dev/null
echo "== add_subdirectory(corvessa), the helper's tool built in the same tree"
sub="$scratch/subdir"
mkdir -p "$sub"
cp "$here/consumer/"*.ts "$here/consumer/main.cpp" "$sub/"
cat >"$sub/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.16)
project(SubdirectoryHost LANGUAGES CXX)
set(CORVESSA_QT_MAJOR_VERSION $major CACHE STRING "")
add_subdirectory("$source" corvessa)
add_executable(consumer main.cpp)
target_link_libraries(consumer PRIVATE Corvessa::Corvessa)
corvessa_add_translations(consumer consumer_ru_RU.ts consumer_en.ts consumer_pt_BR.ts
                          QT_CATALOGUES qtbase)
add_executable(quiet main.cpp)
target_link_libraries(quiet PRIVATE Corvessa::Corvessa)
corvessa_add_translations(quiet quiet_nl.ts QUIET)
EOF
printf '<TS version="2.1" language="nl"><context><name>C</name><message><source>a</source><translation>b</translation></message></context></TS>\n' \
    >"$sub/quiet_nl.ts"
log="$scratch/subdir.log"
(cmake -S "$sub" -B "$sub/build" && cmake --build "$sub/build" ${parallel[@]+"${parallel[@]}"}) >"$log" 2>&1 ||
    { cat "$log"; exit 1; }
# The tool built here plans when the build runs it, and QUIET reaches it there.
if grep -q "outside the library's five" "$log"; then echo "QUIET printed:"; cat "$log"; exit 1; fi
QT_QPA_PLATFORM=offscreen "$sub/build/consumer"

majors=$major
if [ "$major" = 6 ]; then
    echo "== a Qt 5 build into the same prefix"
    cmake -S "$source" -B "$scratch/qt5" -DCORVESSA_QT_MAJOR_VERSION=5 -DCORVESSA_TESTS=OFF \
        "-DCMAKE_INSTALL_LIBDIR=$libdir" \
        -DCORVESSA_EXAMPLES=OFF -DCORVESSA_BENCHMARKS=OFF >/dev/null
    cmake --build "$scratch/qt5" ${parallel[@]+"${parallel[@]}"} >/dev/null
    cmake --install "$scratch/qt5" --prefix "$prefix" >/dev/null
    shared=$(sort "$build/install_manifest.txt" "$scratch/qt5/install_manifest.txt" | uniq -d)
    [ -z "$shared" ] || { echo "both majors install: $shared"; exit 1; }
    majors="6 5"
fi

for m in $majors; do
    if [ "$m" = 5 ]; then package=Corvessa name=corvessa; else package=Corvessa6 name=corvessa6; fi
    # The consumer and hello find their major as Qt's examples do: Qt 6 where it is installed;
    # QT_DIR picks Qt 5 on this machine, which has both.
    pick=()
    [ "$m" = 5 ] && pick=("-DQT_DIR=$(/usr/lib/qt5/bin/qmake -query QT_INSTALL_LIBS)/cmake/Qt5")
    test -f "$prefix/include/$name/qcorvessa.h"
    test -f "$prefix/include/$name/corvessalanguages.h"
    test -f "$prefix/include/$name/corvessa_version.h"
    lib=$(find "$prefix" -name "lib$name.so.*.*" | head -n 1)
    readelf -d "$lib" | grep -q "SONAME.*lib$name.so.1"
    test -f "$prefix/share/doc/$name/LICENSE"
    test -f "$prefix/share/doc/$name/CHANGELOG.md"
    test -f "$prefix/share/man/man1/$name-check.1"
    grep -q "^\.TH $name-check 1" "$prefix/share/man/man1/$name-check.1"
    grep -q "^\.TH $name-tscomplete 1" "$prefix/share/man/man1/$name-tscomplete.1"
    # The check tool has the library's code compiled in: it needs no library at run time.
    version=$(sed -n 's/^project(Corvessa VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
    [ "$("$prefix/bin/$name-check" --version)" = "$name-check $version" ]
    if readelf -d "$prefix/bin/$name-check" | grep -q "NEEDED.*lib$name"; then
        echo "$name-check links the library"; exit 1
    fi

    echo "== find_package($package), from a project that declares CMake 3.1"
    # A copy of the consumer's sources, since its lupdate target rewrites the .ts files. Old
    # hosts declare an old CMake; the helper runs under policies of its own all the same.
    src="$scratch/consumer-src-$m"
    cp -r "$here/consumer" "$src"
    sed -i 's/^cmake_minimum_required(VERSION 3.16)/cmake_minimum_required(VERSION 3.1)/' \
        "$src/CMakeLists.txt"
    grep -q "VERSION 3.1)" "$src/CMakeLists.txt"
    sums=$(cat "$src"/*.ts | cksum)
    log="$scratch/consumer-$m.log"
    cmake -S "$src" -B "$scratch/cmake-consumer-$m" -DCMAKE_PREFIX_PATH="$prefix" \
        ${pick[@]+"${pick[@]}"} >"$log" 2>&1 || { cat "$log"; exit 1; }
    cmake --build "$scratch/cmake-consumer-$m" ${parallel[@]+"${parallel[@]}"} >>"$log" 2>&1 ||
        { cat "$log"; exit 1; }
    if grep -qi "warning" "$log"; then
        echo "the consumer configures or builds with warnings:"; cat "$log"; exit 1
    fi
    # The host links the library of its own major, and that one's Qt.
    readelf -d "$scratch/cmake-consumer-$m/consumer" | grep -q "NEEDED.*\[lib$name.so.1\]"
    readelf -d "$scratch/cmake-consumer-$m/consumer" | grep -q "NEEDED.*\[libQt${m}Core.so"
    # CMake gives a program built against a library outside the system's an rpath to it.
    env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$scratch/cmake-consumer-$m/consumer"
    [ "$(cat "$src"/*.ts | cksum)" = "$sums" ] ||
        { echo "the default build changed the .ts files"; exit 1; }
    # 2.8.11, as long-lived applications declare: CMake's own deprecation note, nothing else.
    sed -i 's/VERSION 3.1)/VERSION 2.8.11)/' "$src/CMakeLists.txt"
    cmake -S "$src" -B "$scratch/cmake-consumer-old-$m" -DCMAKE_PREFIX_PATH="$prefix" \
        ${pick[@]+"${pick[@]}"} >"$log" 2>&1 || { cat "$log"; exit 1; }
    if grep -v "Compatibility with CMake < 2.8.12 will be removed" "$log" |
        grep -B2 -A8 -i "warning" | grep -v "CMake Deprecation Warning" | grep -qi "warning"; then
        echo "an old project configures with warnings:"; cat "$log"; exit 1
    fi
    sed -i 's/VERSION 2.8.11)/VERSION 3.16)/' "$src/CMakeLists.txt"
    echo "== the opt-in lupdate target"
    cmake --build "$scratch/cmake-consumer-$m" --target consumer_lupdate >/dev/null
    grep -q "<context>" "$src/consumer_ru_RU.ts"

    echo "== examples/hello as the README builds it"
    log="$scratch/hello-$m.log"
    (cmake -S "$source/examples/hello" -B "$scratch/hello-$m" -DCMAKE_PREFIX_PATH="$prefix" \
        ${pick[@]+"${pick[@]}"} && cmake --build "$scratch/hello-$m" ${parallel[@]+"${parallel[@]}"}) \
        >"$log" 2>&1 || { cat "$log"; exit 1; }
    readelf -d "$scratch/hello-$m/hello" | grep -q "NEEDED.*\[lib$name.so.1\]" ||
        { echo "hello links no $name"; exit 1; }
    env -u LD_LIBRARY_PATH "$scratch/hello-$m/hello" | grep -q "^Deutsch: Hallo, Welt!" ||
        { echo "hello printed:"; "$scratch/hello-$m/hello"; exit 1; }

    echo "== pkg-config $name"
    # Without the translations helper only the built-in catalogue is filed.
    mkdir -p "$scratch/pkg-$m"
    cp "$here/pkgconfig-consumer.cpp" "$scratch/pkg-$m/main.cpp"
    (
        cd "$scratch/pkg-$m"
        PREFIX=$prefix LIBDIR=$libdir PACKAGE=$name sh "$here/pkgconfig-build.sh"
        readelf -d app | grep -q "NEEDED.*\[lib$name.so.1\]"
        env -u LD_LIBRARY_PATH ./app
    )

    if [ "$m" = "$major" ]; then
        echo "== pkg-config under /usr: the prefix itself"
        DESTDIR="$scratch/destdir" cmake --install "$build" --prefix /usr >/dev/null
        grep -qx 'prefix=/usr' "$(find "$scratch/destdir" -name "$name.pc")"
    fi

    if [ "$m" = "$major" ]; then
        echo "== file names no build system may run: CMake with Ninja and Make, and qmake"
        odd="$scratch/odd-names-$m"
        mkdir -p "$odd/tr"
        # Names every build takes, those qmake's Makefiles cannot hold, those CMake cannot.
        takes=('sp ace' "quo'te" 'dq"uote' 'ha#sh' 'per%cent' 'amp&ersand' 'b`touch PWNED`')
        cmake_takes=('do$(touch PWNED)' 'dd$$x' 'b`touch${IFS}PWNED`')
        neither=('semi;colon' 'pipe|x' $'new\nline')
        for stem in "${takes[@]}" "${cmake_takes[@]}" "${neither[@]}"; do
            printf '<TS version="2.1" language="nl"><context><name>C</name><message><source>a</source><translation>b</translation></message></context></TS>\n' \
                >"$odd/tr/${stem}_nl.ts"
        done
        good=""
        for stem in "${takes[@]}" "${cmake_takes[@]}"; do good+="$odd/tr/${stem}_nl.ts;"; done
        cp "$here/names/switch.cpp" "$odd/main.cpp"
        mkspecsdir=$(dirname "$(dirname "$(find "$prefix" -path "*/qt$m/mkspecs/modules/qt_lib_corvessa.pri")")")
        for generator in Ninja "Unix Makefiles"; do
            log="$odd/cmake-$generator.log"
            cat >"$odd/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(OddNames LANGUAGES CXX)
find_package(${CORVESSA_PACKAGE} CONFIG REQUIRED)
add_executable(odd main.cpp)
target_link_libraries(odd PRIVATE ${CORVESSA_PACKAGE}::${CORVESSA_PACKAGE})
corvessa_add_translations(odd ${FILES} QUIET)
CMAKE
            (cd "$odd" && cmake -S . -B "build-$generator" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
                -DCORVESSA_PACKAGE=$package "-DFILES=$good" &&
                cmake --build "build-$generator" ${parallel[@]+"${parallel[@]}"} &&
                "build-$generator/odd" nl) >"$log" 2>&1 || { cat "$log"; exit 1; }
            for refused in 'semi;colon' $'new\nline'; do
                log="$odd/refused.log"
                if (cd "$odd" && cmake -S . -B "build-refused" -G "$generator" \
                    -DCMAKE_PREFIX_PATH="$prefix" -DCORVESSA_PACKAGE=$package \
                    "-DFILES=$odd/tr/${refused}_nl.ts") >"$log" 2>&1; then
                    echo "a name with ${refused} configured"; exit 1
                fi
                grep -q -E "no such file|holds a line break" "$log" || { cat "$log"; exit 1; }
                rm -rf "$odd/build-refused"
            done
        done
        printf 'QT = core corvessa\nCONFIG += console corvessa_translations corvessa_quiet\nTARGET = odd\nSOURCES = main.cpp\nTRANSLATIONS = $$files(tr/*.ts)\n' >"$odd/odd.pro"
        mkdir -p "$odd/qmake-good"
        cp "$odd/main.cpp" "$odd/odd.pro" "$odd/qmake-good/"
        mkdir "$odd/qmake-good/tr"
        for stem in "${takes[@]}"; do cp "$odd/tr/${stem}_nl.ts" "$odd/qmake-good/tr/"; done
        log="$odd/qmake-good.log"
        (cd "$odd/qmake-good" && QMAKEPATH=$(dirname "$mkspecsdir") /usr/lib/qt$m/bin/qmake odd.pro &&
            make ${parallel[@]+"${parallel[@]}"} && ./odd nl) >"$log" 2>&1 || { cat "$log"; exit 1; }
        # corvessa_quiet reaches the tool that make runs: no summary of nl beyond the five.
        if grep -q "outside the library's five" "$log"; then echo "corvessa_quiet printed:"; cat "$log"; exit 1; fi
        for stem in "${cmake_takes[@]}" "${neither[@]}"; do
            rm -rf "$odd/qmake-bad" && mkdir -p "$odd/qmake-bad/tr"
            cp "$odd/odd.pro" "$odd/main.cpp" "$odd/qmake-bad/"
            cp "$odd/tr/${stem}_nl.ts" "$odd/qmake-bad/tr/"
            log="$odd/qmake-bad.log"
            if (cd "$odd/qmake-bad" && QMAKEPATH=$(dirname "$mkspecsdir") /usr/lib/qt$m/bin/qmake odd.pro) \
                >"$log" 2>&1; then
                echo "qmake took the name ${stem}"; cat "$log"; exit 1
            fi
            grep -q "corvessa_translations: the file name" "$log" || { cat "$log"; exit 1; }
        done
        if find "$odd" -name PWNED | grep -q .; then echo "a file name ran a command"; exit 1; fi
    fi

    echo "== a native tool named by a variable, as in a cross build"
    tool=$(find "$prefix" -name "$name-tscomplete" -type f)
    native="$scratch/native-$m"
    printf '#!/bin/sh\ntouch "%s.ran"\nexec "%s" "$@"\n' "$native" "$tool" >"$native"
    chmod +x "$native"
    log="$scratch/native-$m.log"
    (cmake -S "$here/names" -B "$scratch/native-build-$m" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCORVESSA_PACKAGE=$package -DNAMES_QUIET=ON -DCORVESSA_TSCOMPLETE_EXECUTABLE="$native" &&
        cmake --build "$scratch/native-build-$m" ${parallel[@]+"${parallel[@]}"}) >"$log" 2>&1 ||
        { cat "$log"; exit 1; }
    test -f "$native.ran" || { echo "the tool named by the variable did not run"; exit 1; }

    echo "== translations helper: keys, names and one warning"
    log="$scratch/names-$m.log"
    cmake -S "$here/names" -B "$scratch/names-$m" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCORVESSA_PACKAGE=$package >"$log" 2>&1 || { cat "$log"; exit 1; }
    [ "$(grep -c "CMake Warning" "$log")" = 1 ] || { echo "not one warning:"; cat "$log"; exit 1; }
    # CMake folds long messages over lines.
    flat=$(tr -s ' \n' '  ' <"$log")
    expect() {
        case "$flat" in
            *"$1"*) ;;
            *) echo "missing from the warning: $1"; cat "$log"; exit 1 ;;
        esac
    }
    expect "keys outside the library's five, which setCurrentLanguage() switches to without a locale and corvessaSetLanguage() with theirs: de, eo, pt-pt, sr-latn."
    expect "left out as templates, naming no language and declaring none: app.ts."
    expect "Qt has no catalogue of its own texts of qtbase for eo, sr-latn, which read as Qt's source texts there."
    cmake --build "$scratch/names-$m" >>"$log" 2>&1 || { cat "$log"; exit 1; }
    # What the host gets: one catalogue a language, whatever the bases of its files, English
    # from the host's own file, and Qt's catalogue of each language, the closest where Qt lacks
    # the locale itself.
    qrc="$scratch/names-$m/names_qm/names_translations.qrc"
    aliases() { awk -v p="prefix=\"$1\"" 'index($0, p) { on = 1 } /<\/qresource>/ { on = 0 } on' \
        "$qrc" | grep -o 'alias="[^"]*"' | sed 's/alias="//; s/"$//' | LC_ALL=C sort | tr '\n' ' '; }
    got=$(aliases /qm)
    want="app_de.qm app_en.qm app_eo.qm app_pt-pt.qm app_pt.qm app_ru.qm app_sr-latn.qm "
    want+="app_zh_CN.qm "
    [ "$got" = "$want" ] || { echo "unexpected resources: $got"; exit 1; }
    # Beside ":/qm": what lrelease ships of each file, Qt's own files once each, and one
    # catalogue of Qt's source texts (the host's files here hold no message).
    got=$(aliases /corvessa/names_translations | tr ' ' '\n' | grep '^qt/' | tr '\n' ' ')
    want="qt/qt-source.qm qt/qtbase_de.qm qt/qtbase_pt_BR.qm qt/qtbase_ru.qm qt/qtbase_zh_CN.qm "
    [ "$got" = "$want" ] || { echo "unexpected shared resources: $got"; exit 1; }
    got=$(aliases /corvessa/names_translations | tr ' ' '\n' | grep '^plain/' | tr '\n' ' ')
    want="plain/app-v2_ru.qm plain/app_de.qm plain/app_en.qm plain/app_eo.qm plain/app_pt_BR.qm "
    want+="plain/app_pt_PT.qm plain/app_sr-latin.qm plain/app_zh_CN.qm plain/help_pt_BR.qm "
    want+="plain/legend_ru.qm plain/x-y_ru.qm "
    [ "$got" = "$want" ] || { echo "unexpected plain catalogues: $got"; exit 1; }
    for qm in "$scratch/names-$m/names_qm/qm/"*.qm; do
        [ -s "$qm" ] || { echo "empty catalogue $qm"; exit 1; }
    done
    log="$scratch/names-quiet-$m.log"
    cmake -S "$here/names" -B "$scratch/names-quiet-$m" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCORVESSA_PACKAGE=$package -DNAMES_QUIET=ON >"$log" 2>&1 || { cat "$log"; exit 1; }
    cmake --build "$scratch/names-quiet-$m" >>"$log" 2>&1 || { cat "$log"; exit 1; }
    # Neither at configure time nor when the build runs the tool.
    if grep -q -E "Warning|outside the library's five" "$log"; then echo "QUIET warned:"; cat "$log"; exit 1; fi
    log="$scratch/names-clash-$m.log"
    if cmake -S "$here/names" -B "$scratch/names-clash-$m" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCORVESSA_PACKAGE=$package "-DNAMES=app_sr@latin;app_sr_Latn;app_en" >"$log" 2>&1; then
        echo "a clash of names configured"; cat "$log"; exit 1
    fi
    flat=$(tr -s ' \n' '  ' <"$log")
    expect "app_sr@latin.ts and"
    expect "app_sr_Latn.ts both read as sr-latn of app"

    echo "== qmake: a SUBDIRS host, QT += corvessa, static libraries of translations"
    # The module and the feature lie in the major's own mkspecs below the prefix.
    mkspecs=$(dirname "$(find "$prefix" -path "*/qt$m/mkspecs/modules/qt_lib_corvessa.pri")")
    mkspecs=$(dirname "$mkspecs")
    test -f "$mkspecs/features/corvessa_translations.prf"
    if [ "$m" = 6 ]; then test -f "$mkspecs/modules/qt_lib_corvessa6.pri"; fi
    qmake=/usr/lib/qt$m/bin/qmake
    src="$scratch/qmake-$m"
    cp -r "$here/qmake" "$src"
    log="$scratch/qmake-$m.log"
    # make runs qmake again in each subdirectory: QMAKEPATH stays exported for all of it.
    (cd "$src" && export QMAKEPATH=$(dirname "$mkspecs") && "$qmake" host.pro &&
        make ${parallel[@]+"${parallel[@]}"}) >"$log" 2>&1 || { cat "$log"; exit 1; }
    # corvessa_compress reaches rcc: the texts' collection is compressed, the ids' is not.
    grep -q -e "--no-compress" "$src/texts/Makefile" && { echo "corvessa_compress was dropped"; exit 1; }
    grep -q -e "--no-compress" "$src/ids/Makefile" || { echo "the ids are compressed"; exit 1; }
    # corvessa_qt_from_system reaches the tool: the texts embed none of Qt's catalogues.
    grep -q "/qt/qtbase_" "$src/texts/texts_corvessa_qm/texts_translations.qrc" &&
        { echo "corvessa_qt_from_system was dropped"; exit 1; }
    grep -q "system/" "$src/texts/texts_corvessa_qm/texts_translations.qrc" ||
        { echo "the texts read none of Qt's catalogues from the system"; exit 1; }
    # The run path, not LD_LIBRARY_PATH, finds the library outside the system's directories.
    readelf -d "$src/app/host" | grep -q "R.*PATH.*$prefix/$libdir" ||
        { echo "the qmake host has no run path"; readelf -d "$src/app/host"; exit 1; }
    got=$(cd "$src" && env -u LD_LIBRARY_PATH QT_LOGGING_RULES=default.debug=false ./app/host)
    # German falls through to Russian for the text by id it leaves open; Portuguese, which the
    # texts by id lack, shows the earlier languages' there.
    want="Deutsch -> de
English -> en
English (pseudo, accented) -> qps-ploc
Português -> pt
Pseudo right-to-left -> qps-plocm
Русский -> ru
ru: Доброе утро / Good night / Отмена / Доброе утро (id) / Спокойной ночи (id)
de: Guten Morgen / Good night / Abbrechen / Guten Morgen (id) / Спокойной ночи (id)
pt: Bom dia / Good night / Cancelar / Guten Morgen (id) / Спокойной ночи (id)
en: Good morning / Good night / Cancel / Good morning / Good night"
    [ "$got" = "$want" ] || { echo "the qmake host printed:"; echo "$got"; exit 1; }
done
echo "installed copy works both ways"
