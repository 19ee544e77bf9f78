#!/usr/bin/env bash
# Runs every benchmark of an optimised build against its goals and prints one table: what is
# measured, the figure, the goal, met or missed, with the machine's load average at the start and
# the end. Each benchmark appends its rows to one file (KQ_BENCH_GOALS, one tab-separated row a
# line) and writes its own output to a log beside it. Exits 1 when a goal is missed or a benchmark
# fails.
#   testing/run-benchmarks.sh BUILD_DIR
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: testing/run-benchmarks.sh BUILD_DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
bin=$build/bin
logs=$build/bench-logs
table=$build/bench-goals.tsv
mkdir -p "$logs"
rm -f "$logs"/*.log
: > "$table"

# The table follows the program's layers, from the editors to the module's line; a benchmark not
# named here comes last.
order=(editor_engine_benchmark editor_view_benchmark richengine_benchmark compiler_lang_benchmark
       preprocessor_benchmark kqsingle_benchmark kqlink_download_benchmark kqmonitor_poll_benchmark
       kqpanel_benchmark kqterm_receive_benchmark)
programs=()
for name in "${order[@]}"; do
    [ -x "$bin/$name" ] && programs+=("$bin/$name")
done
for program in "$bin"/*_benchmark; do
    [[ " ${order[*]} " == *" $(basename "$program") "* ]] || [ ! -x "$program" ] || programs+=("$program")
done
if [ ${#programs[@]} -eq 0 ]; then
    echo "kq: no benchmarks in $bin" >&2
    exit 1
fi

loadavg() { cut -d' ' -f1-3 /proc/loadavg; }
load_start=$(loadavg)
status=0
for program in "${programs[@]}"; do
    name=$(basename "$program")
    log=$logs/$name.log
    rows_before=$(wc -l < "$table")
    echo "kq: $name" >&2
    (cd "$build" && KQ_BENCH_GOALS=$table QT_QPA_PLATFORM=offscreen KQ_SOURCE_DIR=$root KQ_BIN_DIR=$bin \
        timeout 1200 "$program" --benchmark_min_time=0.01) > "$log" 2>&1
    rc=$?
    rows=$(($(wc -l < "$table") - rows_before))
    missed=$(tail -n "$rows" "$table" | grep -c $'\tMISSED$' || true)
    [ "$rows" -eq 0 ] && missed=0
    if [ "$rc" -ne 0 ] && [ "$missed" -eq 0 ]; then
        printf '%s\t%s\t%s\t%s\n' "$name" "failed (exit $rc), see $log" "-" "MISSED" >> "$table"
    elif [ "$rows" -eq 0 ]; then
        printf '%s\t%s\t%s\t%s\n' "$name" "gave no figures, see $log" "-" "MISSED" >> "$table"
        rc=1
    fi
    [ "$rc" -ne 0 ] && status=1
done
load_end=$(loadavg)

echo
awk -F'\t' -v start="$load_start" -v end="$load_end" '
    { for (i = 1; i <= 4; ++i) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
    END {
        split("measured|figure|goal|result", head, "|")
        for (i = 1; i <= 4; ++i) if (length(head[i]) > w[i]) w[i] = length(head[i])
        fmt = "%-" w[1] "s  %-" w[2] "s  %-" w[3] "s  %s\n"
        printf fmt, head[1], head[2], head[3], head[4]
        printf fmt, dashes(w[1]), dashes(w[2]), dashes(w[3]), dashes(w[4] > 6 ? w[4] : 6)
        for (r = 1; r <= NR; ++r) printf fmt, cell[r, 1], cell[r, 2], cell[r, 3], cell[r, 4]
        printf "\nload average (1, 5, 15 min): %s at the start, %s at the end\n", start, end
    }
    function dashes(n,   s) { s = ""; while (n-- > 0) s = s "-"; return s }' "$table"
missed=$(grep -c $'\tMISSED$' "$table" || true)
if [ "$status" -ne 0 ] || [ "$missed" -ne 0 ]; then
    echo "kq: $missed of $(wc -l < "$table") rows missed their goal or failed (logs in $logs)"
    exit 1
fi
echo "kq: every goal met (logs in $logs)"
