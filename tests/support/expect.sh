# SPDX-License-Identifier: BSD-3-Clause
# What the drivers of the command-line programs share, sourced with $program (the program
# under test), $scratch and $expected set, and $as_tool to write the program's name as TOOL:
#   expect <exit status> <expected file> <arguments...>
# runs the program in $scratch, behind $CORVESSA_TEST_WRAPPER, and compares its exit status
# and whole output (standard output, then "--- stderr" and standard error, with $scratch
# written as SCRATCH) with the expected ones. $failures counts the runs that differ.
failures=0
name=$(basename "$program")

expect() {
    code=$1
    file=$2
    shift 2
    # shellcheck disable=SC2086 # the wrapper is a command line of its own
    (cd "$scratch" && ${CORVESSA_TEST_WRAPPER:-} "$program" "$@" >out 2>err)
    got=$?
    { cat "$scratch/out"; echo "--- stderr"; cat "$scratch/err"; } |
        sed -e "s|$scratch|SCRATCH|g" -e "${as_tool:+s|$name|TOOL|g}" >"$scratch/got"
    if [ "$got" -ne "$code" ]; then
        echo "FAIL: $name $*: exit status $got, expected $code"
        cat "$scratch/got"
        failures=$((failures + 1))
    elif ! diff -u "$expected/$file" "$scratch/got"; then
        echo "FAIL: $name $*: the output differs from $file"
        failures=$((failures + 1))
    else
        echo "ok: $name $*"
    fi
}
