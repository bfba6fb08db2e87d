#!/usr/bin/env bash
# The command-line tool's peak memory as a user runs it, for the table in README.md: each
# shape of lists is written to files, each run three times under /usr/bin/time -v, and the
# highest maximum resident set set against the bytes of the list files and the files written
# (results, tables and the check's report), for the text lines and every table format.
#
#   bench/cli_memory.sh BUILD_DIR [WORK_DIR]    # e.g. bench/cli_memory.sh build/bench
#
# BUILD_DIR holds the native build (cli/lexiweave, bench/write_keyword_lists); WORK_DIR, by
# default a new temporary folder, takes the lists and the results (about 1.2 GB at most).
set -euo pipefail

build=$1
work=${2:-$(mktemp -d)}
tool=$build/cli/lexiweave
write=$build/bench/write_keyword_lists
mkdir -p "$work/long" "$work/pairs" "$work/cube"

"$write" 2000000 0 0 "$work/long"
"$write" 3000 3000 0 "$work/pairs"
"$write" 100 100 100 "$work/cube"
"$write" --repeats 3000000 20 "$work/repeats.txt"
# Every other keyword of list 1 ends in '!', which Google Ads refuses: half of the lines fail.
awk 'NR % 2 == 0 { print $0 "!"; next } { print }' "$work/pairs/a.txt" >"$work/pairs/half.txt"

# bytes FILE...: the sizes of those that exist, together.
bytes() {
    local total=0 file
    for file; do [[ -e $file ]] && total=$((total + $(wc -c <"$file"))); done
    echo "$total"
}

# row SHAPE RUN LISTS -- ARGS...: one line of the table. Output is every file the run
# writes: the result, --pairs and --report (named $work/pairs.txt and $work/report.csv).
row() {
    local shape=$1 run=$2 lists=() peak=0 kib
    shift 2
    while [[ $1 != -- ]]; do lists+=("$1"); shift; done
    shift
    rm -f "$work/out.txt" "$work/pairs.txt" "$work/report.csv"
    for _ in 1 2 3; do
        /usr/bin/time -v "$tool" "${lists[@]}" "$@" -o "$work/out.txt" --max-lines 0 \
            2>"$work/time.txt" >/dev/null
        kib=$(awk '/Maximum resident/ { print $6 }' "$work/time.txt")
        if ((kib > peak)); then peak=$kib; fi
    done
    awk -v shape="$shape" -v run="$run" -v input="$(bytes "${lists[@]}")" \
        -v output="$(bytes "$work/out.txt" "$work/pairs.txt" "$work/report.csv")" \
        -v peak="$peak" 'BEGIN {
        printf "| %s | %s | %.1f | %.1f | %.1f | %.2f | %s |\n", shape, run, input / 1e6,
               output / 1e6, peak * 1024 / 1e6, peak * 1024 / (input + output),
               peak * 1024 < 2 * (input + output) ? "peak < 2x: met" : "peak < 2x: missed" }'
}

echo "| Shape | Run | Input MB | Output MB | Peak MB | Peak / (in + out) | Target |"
echo "|---|---|--:|--:|--:|--:|---|"
row "one list of 2,000,000 keywords" "Results 2 alone" "$work/long/a.txt" --
row "one list of 2,000,000 keywords" "with --pairs" "$work/long/a.txt" -- --pairs "$work/pairs.txt"
row "one list of 2,000,000 keywords" "--pattern 1" "$work/long/a.txt" -- --pattern 1
row "3000 x 3000, no list 3" "Results 2 alone" "$work/pairs/a.txt" "$work/pairs/b.txt" --
row "3000 x 3000, no list 3" "with --pairs" "$work/pairs/a.txt" "$work/pairs/b.txt" -- \
    --pairs "$work/pairs.txt"
row "3000 x 3000, no list 3" '--pattern "1 2, 2 1"' "$work/pairs/a.txt" "$work/pairs/b.txt" -- \
    --pattern "1 2, 2 1"
row "3,000,000 lines of 20 words" "Results 2 alone" "$work/repeats.txt" --
row "3,000,000 lines of 20 words" "with --pairs" "$work/repeats.txt" -- --pairs "$work/pairs.txt"
row "3,000,000 lines of 20 words" "--pattern 1" "$work/repeats.txt" -- --pattern 1
cube=("$work/cube/a.txt" "$work/cube/b.txt" "$work/cube/c.txt")
orders="1 2 3, 3 1 2, 2 1 3, 3 2 1"
row "100 x 100 x 100, broad" "both orders" "${cube[@]}" --
row "100 x 100 x 100, broad" "--pattern \"$orders\"" "${cube[@]}" -- --pattern "$orders"
row "100 x 100 x 100, all three forms" "both orders" "${cube[@]}" -- -bpe
row "100 x 100 x 100, all three forms" "--pattern \"$orders\"" "${cube[@]}" -- -bpe \
    --pattern "$orders"
# Each format, and the check with its report: tables and the report are written as they are
# made. With --negative every line fails Microsoft Advertising's check (it has no negative
# broad match), so the report holds every line.
report=(--report "$work/report.csv")
for format in google-ads-editor csv; do
    row "100 x 100 x 100, broad" "--format $format" "${cube[@]}" -- --format $format
done
# A Microsoft bulk file takes at most 4,000,000 rows and 100 MB, which the cube's 4,000,000
# lines pass: one of its orders instead, a million rows.
row "100 x 100 x 100, broad" '--format microsoft-ads --pattern "1 2 3"' "${cube[@]}" -- \
    --format microsoft-ads --pattern "1 2 3"
row "100 x 100 x 100, all three forms" "--format google-ads-editor" "${cube[@]}" -- -bpe \
    --format google-ads-editor
row "100 x 100 x 100, broad" "--check google --report" "${cube[@]}" -- --check google \
    "${report[@]}"
row "100 x 100 x 100, broad" "--negative --check microsoft --report, every line failing" \
    "${cube[@]}" -- --negative --check microsoft "${report[@]}"
row "100 x 100 x 100, broad" "--format csv --check google --report" "${cube[@]}" -- \
    --format csv --check google "${report[@]}"
row "one list of 2,000,000 keywords" "--format google-ads-editor --pairs" "$work/long/a.txt" \
    -- --format google-ads-editor --pairs "$work/pairs.txt"
row "3000 x 3000, no list 3" "--format csv" "$work/pairs/a.txt" "$work/pairs/b.txt" -- \
    --format csv
row "3000 x 3000, no list 3" "--check google --report --drop-invalid" "$work/pairs/a.txt" \
    "$work/pairs/b.txt" -- --check google --drop-invalid "${report[@]}"
row "3000 x 3000, half of list 1 failing" "--check google" "$work/pairs/half.txt" \
    "$work/pairs/b.txt" -- --check google
row "3000 x 3000, half of list 1 failing" "--check google --drop-invalid" "$work/pairs/half.txt" \
    "$work/pairs/b.txt" -- --check google --drop-invalid
row "3000 x 3000, half of list 1 failing" "--check google --report --drop-invalid" \
    "$work/pairs/half.txt" "$work/pairs/b.txt" -- --check google --drop-invalid "${report[@]}"

# least_cpu ARGS...: the least user + system time of three runs, in seconds.
least_cpu() {
    local least="" cpu
    for _ in 1 2 3; do
        /usr/bin/time -f "%U %S" -o "$work/time.txt" "$tool" "$@" -o "$work/out.txt" \
            --max-lines 0 2>/dev/null >/dev/null
        cpu=$(awk '{ print $1 + $2 }' "$work/time.txt")
        if [[ -z $least ]] || awk -v a="$cpu" -v b="$least" 'BEGIN { exit !(a < b) }'; then
            least=$cpu
        fi
    done
    echo "$least"
}

# The time dropping costs over the check alone, on the lists where half the lines fail.
half=("$work/pairs/half.txt" "$work/pairs/b.txt")
alone=$(least_cpu "${half[@]}" --check google)
dropping=$(least_cpu "${half[@]}" --check google --drop-invalid)
echo
echo "| Shape | Run | Least CPU of 3 | Over the check alone | Target |"
echo "|---|---|--:|--:|---|"
awk -v alone="$alone" -v dropping="$dropping" 'BEGIN {
    shape = "3000 x 3000, half of list 1 failing"
    printf "| %s | --check google | %.2f s | 1.00x | - |\n", shape, alone
    printf "| %s | --check google --drop-invalid | %.2f s | %.2fx | %s |\n", shape, dropping,
           dropping / alone, dropping < 2 * alone ? "< 2x: met" : "< 2x: missed" }'
rm -f "$work/out.txt" "$work/pairs.txt" "$work/report.csv" "$work/time.txt"
