#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
#
# One entry point for a fresh Debian 12 machine: installs the Debian packages a mode needs when
# they are missing, then runs its workflow preset of CMakePresets.json (configure, build, test),
# which holds every setting of the flavour; `cmake --workflow --list-presets` lists them.
#
#   ./build.sh demo        build and run corvessa-demo (extra arguments go to the demo)
#   ./build.sh test        build and run the whole test suite (extra arguments go to ctest)
#   ./build.sh bench       build (Release) and run the benchmarks (extra arguments go to
#                          corvessa-bench)
#   ./build.sh asan|tsan   the test suite built with AddressSanitizer+UBSan, or ThreadSanitizer
#   ./build.sh valgrind    the test suite under valgrind memcheck
#   ./build.sh fuzz [SECONDS]  the libFuzzer harnesses, each for SECONDS (the preset's 60)
#   ./build.sh docs        the API reference, in build/release/docs/html
#   ./build.sh distro      the test suite configured, built and run as Debian's debhelper does a
#                          package's: the /usr prefix, the multiarch libdir and libexecdir, the
#                          None build type with the flags of dpkg-buildflags, make -jN and
#                          make -jN test; then again with DEB_BUILD_OPTIONS=noopt (-O0)
#   ./build.sh setup       only install the Debian packages of every mode of both majors
#
# QT=6 builds against Qt 6 with the presets <preset>-qt6, each in a directory of its own.
# JOBS (default: the number of cores) is passed to ctest; Ninja builds in parallel by itself.
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-test}
shift || true
jobs=${JOBS:-$(nproc)}

# The packages of each major: the library's build and the translations, then the QML
# example's modules. The Qt 6 install test also builds the Qt 5 library into the same prefix.
qt5=(qtbase5-dev qttools5-dev-tools qttools5-dev qttranslations5-l10n)
qt5more=(qtdeclarative5-dev qml-module-qtquick2 qml-module-qtquick-window2)
qt6=(qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
qt6more=(qt6-declarative-dev qml6-module-qtquick qml6-module-qtquick-window
         qml6-module-qtqml-workerscript "${qt5[@]}" "${qt5more[@]}")
# The tools; then what only the tests and benchmarks need: the benchmarks' library, a font
# with Chinese glyphs for the screenshots the window tests take, bindfs for a FUSE mount the
# mapping test reads, and libfuse 3 for the tests' own FUSE server.
tools=(cmake ninja-build g++ pkg-config)
testing=(libbenchmark-dev fonts-wqy-microhei bindfs fuse3 libfuse3-dev)

case "${QT:-5}" in
    5) packages=("${tools[@]}" "${qt5[@]}") more=("${qt5more[@]}") suffix="" ;;
    6) packages=("${tools[@]}" "${qt6[@]}") more=("${qt6more[@]}") suffix="-qt6" ;;
    *) echo "QT must be 5 or 6" >&2; exit 2 ;;
esac
# The demo needs the library and its translations only.
[ "$mode" = demo ] || packages+=("${more[@]}" "${testing[@]}")
case "$mode" in
    valgrind) packages+=(valgrind) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    docs) packages+=(doxygen qtbase5-doc-dev) ;;
    distro) packages+=(dpkg-dev) ;;
    setup)
        packages=("${tools[@]}" "${testing[@]}" "${qt6[@]}" "${qt6more[@]}" valgrind clang
            libclang-rt-14-dev doxygen qtbase5-doc-dev dpkg-dev)
        ;;
esac

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
}
install_missing "${packages[@]}"

# A build directory that another generator made (an older checkout's) is started afresh.
fresh_if_other_generator() {
    local cache="build/$1/CMakeCache.txt"
    if [ -f "$cache" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$cache"; then
        echo "build/$1 was made by another generator: starting it afresh"
        rm -rf "build/$1"
    fi
}

# workflow <name> <its configure preset>: the workflow preset of CMakePresets.json (configure,
# build, and test where the flavour has tests), in build/<its configure preset>.
workflow() {
    local name=$1$suffix
    fresh_if_other_generator "$2$suffix"
    CTEST_PARALLEL_LEVEL=$jobs cmake --workflow --preset "$name"
}

case "$mode" in
    setup) ;;
    demo)
        workflow demo release
        "build/release$suffix/examples/demo/corvessa-demo" "$@"
        ;;
    bench)
        workflow bench bench
        "build/bench$suffix/benchmarks/corvessa-bench" "$@"
        ;;
    docs)
        workflow docs release
        # Installed with the package, its pages there and Qt's classes linked to Qt's reference.
        rm -rf "build/release$suffix/docs-install"
        cmake --install "build/release$suffix" --prefix "build/release$suffix/docs-install" >/dev/null
        html=$(find "build/release$suffix/docs-install" -path "*/share/doc/*/html" -type d)
        for page in index.html classQCorvessa.html languages.html catalogues.html menu.html \
            tools.html reliability.html development.html; do
            test -f "$html/$page" || { echo "the installed reference lacks $page"; exit 1; }
        done
        grep -q "href=\"https://doc.qt.io/qt-${QT:-5}/qstring.html\"" "$html/classQCorvessa.html" ||
            { echo "the reference links no Qt class of its major"; exit 1; }
        # Members Qt 6 removed are listed only where the reference is Qt 5's.
        if [ "${QT:-5}" = 6 ] && grep -q -E 'trUtf8|qFindChild' "$html/classQCorvessa.html"; then
            echo "the Qt 6 reference lists members Qt 6 does not have"; exit 1
        fi
        echo "The API reference: build/release$suffix/docs/html/index.html"
        ;;
    test | asan | tsan | valgrind | fuzz)
        preset=$mode
        [ "$mode" = test ] && preset=release
        if [ "$mode" = fuzz ] && [ $# -gt 0 ]; then
            # Each harness for the seconds given: the preset's configuration with that setting.
            fresh_if_other_generator "fuzz$suffix"
            cmake --preset "fuzz$suffix" -DCORVESSA_FUZZ_SECONDS="$1"
            cmake --build --preset "fuzz$suffix"
            ctest --preset "fuzz$suffix" -j "$jobs"
        elif [ $# -gt 0 ]; then
            # Arguments for ctest (a test's name, a label): the workflow's steps, one by one.
            fresh_if_other_generator "$preset$suffix"
            cmake --preset "$preset$suffix"
            cmake --build --preset "$preset$suffix"
            ctest --preset "$preset$suffix" -j "$jobs" "$@"
        else
            workflow "$preset" "$preset"
        fi
        ;;
    distro)
        multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
        for options in "" noopt; do
            dir="build/distro${options:+-$options}$suffix"
            rm -rf "$dir"
            echo "== as debhelper configures it${options:+, DEB_BUILD_OPTIONS=$options}: $dir"
            # debhelper adds CPPFLAGS to the compiler flags, which CMake does not read.
            (
                export DEB_BUILD_OPTIONS=$options
                CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
                    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
                    cmake -S . -B "$dir" -G "Unix Makefiles" -DCMAKE_INSTALL_PREFIX=/usr \
                    -DCMAKE_BUILD_TYPE=None "-DCMAKE_INSTALL_LIBDIR=lib/$multiarch" \
                    "-DCMAKE_INSTALL_LIBEXECDIR=lib/$multiarch/corvessa" \
                    -DCMAKE_INSTALL_SYSCONFDIR=/etc -DCMAKE_INSTALL_LOCALSTATEDIR=/var \
                    -DCMAKE_EXPORT_NO_PACKAGE_REGISTRY=ON -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
                    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
                    -DCORVESSA_QT_MAJOR_VERSION="${QT:-5}" >/dev/null
            )
            # As dh_auto_build and dh_auto_test run it: make -jN, then make -jN test.
            make -C "$dir" -j "$jobs"
            make -C "$dir" -j "$jobs" test \
                ARGS="-j $jobs --output-on-failure --no-tests=error ${*:-}"
        done
        ;;
    *)
        echo "usage: $0 demo|test|bench|asan|tsan|valgrind|fuzz|docs|distro|setup" >&2
        exit 2
        ;;
esac
