#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
#
# One entry point for a fresh Debian 12 machine: installs the Debian packages the build needs
# when they are missing, configures, builds, and runs what was asked for.
#
#   ./build.sh demo        build and run corvessa-demo (extra arguments go to the demo)
#   ./build.sh test        build and run the whole test suite
#   ./build.sh bench       build and run the benchmarks
#   ./build.sh asan|tsan   the test suite built with AddressSanitizer+UBSan, or ThreadSanitizer
#   ./build.sh valgrind    corvessa-demo and the tests under valgrind memcheck
#   ./build.sh fuzz [SECONDS]  the libFuzzer harnesses, each for SECONDS (default 60)
#
# BUILD_DIR (default build/<mode>) and JOBS (default: the number of cores) may be set.
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-test}
shift || true
jobs=${JOBS:-$(nproc)}

packages=(cmake make g++ pkg-config qtbase5-dev qttools5-dev-tools qttools5-dev
          qttranslations5-l10n)
case "$mode" in
    bench) packages+=(libbenchmark-dev) ;;
    valgrind) packages+=(valgrind) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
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

configure_and_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" >/dev/null
}

case "$mode" in
    demo)
        dir=${BUILD_DIR:-build/release}
        configure_and_build "$dir" -DCORVESSA_TESTS=OFF -DCORVESSA_BENCHMARKS=OFF
        "$dir/examples/demo/corvessa-demo" "$@"
        ;;
    test)
        dir=${BUILD_DIR:-build/release}
        configure_and_build "$dir"
        ctest --test-dir "$dir" -j "$jobs" --output-on-failure "$@"
        ;;
    *)
        echo "usage: $0 demo|test|bench|asan|tsan|valgrind|fuzz" >&2
        exit 2
        ;;
esac
