#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
#
# One entry point for a fresh Debian 12 machine: installs the Debian packages the build needs
# when they are missing, configures, builds, and runs what was asked for.
#
#   ./build.sh demo        build and run corvessa-demo (extra arguments go to the demo)
#   ./build.sh test        build and run the whole test suite
#   ./build.sh bench       build and run the benchmarks (extra arguments go to corvessa-bench)
#   ./build.sh asan|tsan   the test suite built with AddressSanitizer+UBSan, or ThreadSanitizer
#   ./build.sh valgrind    corvessa-demo and the tests under valgrind memcheck
#   ./build.sh fuzz [SECONDS]  the libFuzzer harnesses, each for SECONDS (default 60)
#   ./build.sh setup       only install the Debian packages of every mode
#
# Each mode runs a preset of CMakePresets.json in build/<preset> (release for demo, test and
# bench); any order of modes gives the result of each alone. QT=6 builds against Qt 6 instead
# of Qt 5, with the presets <preset>-qt6 and their own directories. JOBS (default: the number
# of cores) may be set.
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-test}
shift || true
jobs=${JOBS:-$(nproc)}

qt=${QT:-5}
case "$qt" in
    5) qt_packages=(qtbase5-dev qttools5-dev-tools qttools5-dev qttranslations5-l10n
                    qtdeclarative5-dev qml-module-qtquick2 qml-module-qtquick-window2)
       suffix="" ;;
    # qt6-l10n-tools holds lrelease; without it Qt6::lrelease names a missing file.
    # The Qt 6 install test also builds the Qt 5 library into the same prefix.
    6) qt_packages=(qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
                    qtbase5-dev qttools5-dev-tools qttools5-dev
                    qt6-declarative-dev qml6-module-qtquick qml6-module-qtquick-window
                    qml6-module-qtqml-workerscript)
       suffix="-qt6" ;;
    *) echo "QT must be 5 or 6" >&2; exit 2 ;;
esac
# A font with Chinese glyphs, for the screenshots the window tests take.
packages=(cmake make g++ pkg-config libbenchmark-dev fonts-wqy-microhei "${qt_packages[@]}")
case "$mode" in
    valgrind) packages+=(valgrind) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    # setup installs what every mode of both majors needs, with one apt-get update.
    setup) packages+=(valgrind clang libclang-rt-14-dev qtbase5-dev qttools5-dev-tools
                      qttools5-dev qttranslations5-l10n qtdeclarative5-dev qml-module-qtquick2
                      qml-module-qtquick-window2 qt6-base-dev qt6-tools-dev qt6-l10n-tools
                      qt6-translations-l10n qt6-declarative-dev qml6-module-qtquick
                      qml6-module-qtquick-window qml6-module-qtqml-workerscript) ;;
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

# Each mode configures its own preset (CMakePresets.json), in its own binary directory, with
# every option the preset sets: no mode inherits another's cache.
configure_and_build() {
    local preset=$1$suffix
    shift
    cmake --preset "$preset" "$@" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" ${targets[@]+--target "${targets[@]}"} >/dev/null
}

run_tests() {
    ctest --preset "$1$suffix" -j "$jobs" --no-tests=error "${@:2}"
}

targets=()
case "$mode" in
    setup)
        # Only the packages, for every mode at once (one apt-get update).
        ;;
    demo)
        targets=(corvessa-demo)
        configure_and_build release
        "build/release$suffix/examples/demo/corvessa-demo" "$@"
        ;;
    test)
        configure_and_build release
        run_tests release "$@"
        ;;
    bench)
        # The benchmarks, each in a fresh process; prints the table of BENCHMARKS.md.
        targets=(corvessa-bench)
        configure_and_build release
        "build/release$suffix/benchmarks/corvessa-bench" "$@"
        ;;
    asan)
        # Every test but the installed-package one, built with AddressSanitizer and UBSan.
        configure_and_build asan
        run_tests asan "$@"
        ;;
    tsan)
        # The first self() from many threads, built with ThreadSanitizer.
        configure_and_build tsan
        run_tests tsan "$@"
        ;;
    valgrind)
        # Every test executable and corvessa-demo under memcheck.
        configure_and_build valgrind
        run_tests valgrind "$@"
        ;;
    fuzz)
        # The libFuzzer harnesses, each for SECONDS, run by CTest side by side.
        seconds=${1:-60}
        CC=clang CXX=clang++ configure_and_build fuzz -DCORVESSA_FUZZ_SECONDS="$seconds"
        run_tests fuzz
        ;;
    *)
        echo "usage: $0 demo|test|bench|asan|tsan|valgrind|fuzz|setup" >&2
        exit 2
        ;;
esac
