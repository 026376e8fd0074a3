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
# BUILD_DIR (default build/<mode>) and JOBS (default: the number of cores) may be set.
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-test}
shift || true
jobs=${JOBS:-$(nproc)}

packages=(cmake make g++ pkg-config qtbase5-dev qttools5-dev-tools qttools5-dev
          qttranslations5-l10n libbenchmark-dev)
case "$mode" in
    valgrind) packages+=(valgrind) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    setup) packages+=(valgrind clang libclang-rt-14-dev) ;;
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
    setup)
        # Only the packages, for every mode at once (one apt-get update).
        ;;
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
    bench)
        # The benchmarks, each in a fresh process; prints the table of BENCHMARKS.md.
        dir=${BUILD_DIR:-build/release}
        configure_and_build "$dir"
        "$dir/benchmarks/corvessa-bench" "$@"
        ;;
    asan)
        # Every test built with AddressSanitizer and UBSan. The installed-package test builds
        # a consumer without the sanitizer runtime, so it runs only in the plain build.
        dir=${BUILD_DIR:-build/asan}
        configure_and_build "$dir" -DCORVESSA_SANITIZE=address -DCORVESSA_BENCHMARKS=OFF
        supp=$PWD/tests/sanitizers
        ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:strict_string_checks=1:detect_stack_use_after_return=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS=suppressions=$supp/lsan.supp:print_suppressions=0 \
            ctest --test-dir "$dir" -j "$jobs" --output-on-failure -E '^install_and_consume$' "$@"
        ;;
    tsan)
        # The first self() from many threads, built with ThreadSanitizer.
        dir=${BUILD_DIR:-build/tsan}
        configure_and_build "$dir" -DCORVESSA_SANITIZE=thread -DCORVESSA_BENCHMARKS=OFF \
            -DCORVESSA_EXAMPLES=OFF
        TSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/tsan.supp halt_on_error=1 exitcode=66" \
            ctest --test-dir "$dir" -j "$jobs" --output-on-failure -R concurrentself "$@"
        ;;
    valgrind)
        # memcheck on corvessa-demo and on every test executable of the plain build: any
        # invalid read or write or use of an uninitialised value fails the run.
        dir=${BUILD_DIR:-build/release}
        configure_and_build "$dir"
        log=$dir/valgrind
        rm -rf "$log"
        mkdir -p "$log"
        {
            echo "$dir/examples/demo/corvessa-demo"
            find "$dir" -type f -perm -u+x -name 'tst_*' -not -path '*/install-scratch/*' |
                sort
        } >"$log/list"
        run_one() {
            local exe=$1 log=$2 code=0
            # The directory scan's name filter is a QRegularExpression, and memcheck cannot
            # follow the machine code that PCRE2's JIT writes; Qt then interprets the pattern.
            # nouserintercepts leaves the allocation-failure test its own operator new.
            QT_QPA_PLATFORM=offscreen QT_ENABLE_REGEXP_JIT=0 valgrind --quiet \
                --error-exitcode=99 --track-origins=yes --leak-check=no \
                --soname-synonyms=somalloc=nouserintercepts --log-file="$log/$(basename "$exe").log" "$exe" >/dev/null 2>&1 ||
                code=$?
            # 77: the unload test found the library kept loaded and says so.
            if [ "$code" -eq 0 ] || [ "$code" -eq 77 ]; then
                echo "ok      $(basename "$exe")"
            else
                echo "FAILED  $(basename "$exe") (exit $code)"
                cat "$log/$(basename "$exe").log"
                return 1
            fi
        }
        export -f run_one
        xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2"' _ {} "$log" <"$log/list"
        ;;
    fuzz)
        # The libFuzzer harnesses, built with clang, ASan and UBSan, each run for SECONDS over
        # a scratch copy of its committed seed corpus. The structure check also starts from
        # the library's own catalogue and a few of Debian's Qt catalogues.
        seconds=${1:-60}
        dir=${BUILD_DIR:-build/fuzz}
        CC=clang CXX=clang++ configure_and_build "$dir" -DCORVESSA_FUZZERS=ON \
            -DCORVESSA_SANITIZE=address -DCORVESSA_TESTS=OFF -DCORVESSA_EXAMPLES=OFF \
            -DCORVESSA_BENCHMARKS=OFF
        rm -rf "$dir/corpus" "$dir/fuzz-logs"
        mkdir -p "$dir/fuzz-logs"
        cp -r tests/fuzz/corpus "$dir/corpus"
        cp "$dir/src/catalogue/corvessa_zh_CN.qm" "$dir/corpus/qmcheck/"
        for f in qtserialport_ru qtquickcontrols_ru qt_help_ru qtmultimedia_ru; do
            [ -f "/usr/share/qt5/translations/$f.qm" ] &&
                cp "/usr/share/qt5/translations/$f.qm" "$dir/corpus/qmcheck/"
        done
        pids=()
        for name in qmcheck lookups loadall; do
            # The loadall harness frees what each input made, so leaks are checked there too.
            ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
                "$dir/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 \
                -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 \
                -artifact_prefix="$dir/fuzz-logs/$name-" "$dir/corpus/$name" \
                >"$dir/fuzz-logs/$name.log" 2>&1 &
            pids+=($!)
        done
        status=0
        for i in 0 1 2; do
            wait "${pids[$i]}" || status=1
        done
        for name in qmcheck lookups loadall; do
            log=$dir/fuzz-logs/$name.log
            runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
            units=$(ls "$dir/corpus/$name" | wc -l)
            crashes=$(ls "$dir/fuzz-logs" | grep -c "^$name-" || true)
            echo "fuzz_$name: ${runs:-?} inputs run in ${seconds} s, corpus $units," \
                 "crashes $crashes"
            [ -n "$runs" ] && [ "$crashes" -eq 0 ] || { tail -40 "$log"; status=1; }
        done
        exit $status
        ;;
    *)
        echo "usage: $0 demo|test|bench|asan|tsan|valgrind|fuzz|setup" >&2
        exit 2
        ;;
esac
