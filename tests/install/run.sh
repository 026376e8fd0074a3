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

cmake --install "$build" --prefix "$prefix" >/dev/null
majors=$major
if [ "$major" = 6 ]; then
    echo "== a Qt 5 build into the same prefix"
    cmake -S "$source" -B "$scratch/qt5" -DCORVESSA_QT_MAJOR_VERSION=5 -DCORVESSA_TESTS=OFF \
        -DCORVESSA_EXAMPLES=OFF -DCORVESSA_BENCHMARKS=OFF >/dev/null
    cmake --build "$scratch/qt5" -j "$(nproc)" >/dev/null
    cmake --install "$scratch/qt5" --prefix "$prefix" >/dev/null
    shared=$(sort "$build/install_manifest.txt" "$scratch/qt5/install_manifest.txt" | uniq -d)
    [ -z "$shared" ] || { echo "both majors install: $shared"; exit 1; }
    majors="6 5"
fi

for m in $majors; do
    if [ "$m" = 5 ]; then package=Corvessa name=corvessa; else package=Corvessa6 name=corvessa6; fi
    test -f "$prefix/include/$name/qcorvessa.h"
    test -f "$prefix/include/$name/corvessa_version.h"
    lib=$(find "$prefix" -name "lib$name.so.*.*" | head -n 1)
    readelf -d "$lib" | grep -q "SONAME.*lib$name.so.1"
    libdir=$(dirname "$lib")

    echo "== find_package($package)"
    # A copy of the consumer's sources, since its lupdate target rewrites the .ts files.
    src="$scratch/consumer-src-$m"
    cp -r "$here/consumer" "$src"
    sums=$(cat "$src"/*.ts | cksum)
    cmake -S "$src" -B "$scratch/cmake-consumer-$m" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCORVESSA_PACKAGE=$package >/dev/null
    cmake --build "$scratch/cmake-consumer-$m" >/dev/null
    # The host links the library of its own major, and that one's Qt.
    readelf -d "$scratch/cmake-consumer-$m/consumer" | grep -q "NEEDED.*\[lib$name.so.1\]"
    readelf -d "$scratch/cmake-consumer-$m/consumer" | grep -q "NEEDED.*\[libQt${m}Core.so"
    LD_LIBRARY_PATH="$libdir" QT_QPA_PLATFORM=offscreen "$scratch/cmake-consumer-$m/consumer"
    [ "$(cat "$src"/*.ts | cksum)" = "$sums" ] ||
        { echo "the default build changed the .ts files"; exit 1; }
    echo "== the opt-in lupdate target"
    cmake --build "$scratch/cmake-consumer-$m" --target consumer_lupdate >/dev/null
    grep -q '<context>' "$src/consumer_ru.ts"

    echo "== pkg-config $name"
    # Without the translations helper only the built-in catalogue is filed.
    mkdir -p "$scratch/pkg-$m"
    cp "$here/pkgconfig-consumer.cpp" "$scratch/pkg-$m/main.cpp"
    (
        cd "$scratch/pkg-$m"
        PREFIX=$prefix PACKAGE=$name sh "$here/pkgconfig-build.sh"
        readelf -d app | grep -q "NEEDED.*\[lib$name.so.1\]"
        LD_LIBRARY_PATH="$libdir" ./app
    )

    echo "== translations helper warnings"
    log="$scratch/names-$m.log"
    cmake -S "$here/names" -B "$scratch/names-$m" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCORVESSA_PACKAGE=$package >"$log" 2>&1
    expect() {
        grep -q "$1" "$log" || { echo "missing warning: $1"; cat "$log"; exit 1; }
    }
    expect "help_pt_BR.ts would be filed under the key 'br'"
    expect "app.ts would be filed under the key 'app'"
    expect "legend_ru.ts contains 'en'"
    if grep -q "app_zh_CN.ts\|app_en.ts" "$log"; then
        echo "warned about a well-named file"; cat "$log"; exit 1
    fi
done
echo "installed copy works both ways"
