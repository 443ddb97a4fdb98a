#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs every one
# the build defines (fuzz/fuzz_*), each for a given time, starting from its
# seeds in fuzz/corpus/<name>. Prints executions and findings per target and
# fails when any target found a crash, a leak or a hang.
#
#   fuzz.sh [--time SECONDS] [--parallel N] [--keep] [TARGET...]
#
#   --time      seconds per target (default 60)
#   --parallel  targets run at once (default 1)
#   --keep      afterwards, add to fuzz/corpus the new inputs that raise
#               coverage (merged to a minimal set, at most 4 KB each)
#   TARGET      names to run (ini or fuzz_ini); all when none is given
#
# The inputs a run found stay in build-fuzz/fuzz-work/<name>/corpus and are
# used again by the next run; findings go to build-fuzz/fuzz-work/<name>/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

seconds=60
parallel=1
keep=0
wanted=()
while [ $# -gt 0 ]; do
  case "$1" in
  --time) seconds=${2:?--time needs seconds}; shift 2 ;;
  --parallel) parallel=${2:?--parallel needs a number}; shift 2 ;;
  --keep) keep=1; shift ;;
  -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  -*) echo "unknown option $1" >&2; exit 2 ;;
  *) wanted+=("fuzz_${1#fuzz_}"); shift ;;
  esac
done

source scripts/sanitizers.sh
build=${FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$build" "${clang_cmake_args[@]}" -DAGENCY_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target fuzzers

declare -A binary
names=()
while IFS=$'\t' read -r name path; do
  [ -n "$name" ] || continue
  binary[$name]=$path
  names+=("$name")
done <"$build/fuzz/fuzzers.txt"
if [ ${#wanted[@]} -gt 0 ]; then
  for n in "${wanted[@]}"; do
    [ -n "${binary[$n]:-}" ] || { echo "no fuzz target $n (have: ${names[*]})" >&2; exit 2; }
  done
  names=("${wanted[@]}")
fi
[ ${#names[@]} -gt 0 ] || { echo "the build defines no fuzz target" >&2; exit 1; }

work="$here/$build/fuzz-work"
export QT_QPA_PLATFORM=offscreen

# One target: its log ends with libFuzzer's final statistics.
run_one() {
  local name=$1 dir="$work/$1" seeds="$here/fuzz/corpus/${1#fuzz_}"
  # Findings of the run before stay in findings.previous.
  if [ -d "$dir/findings" ] && [ -n "$(ls -A "$dir/findings")" ]; then
    rm -rf "$dir/findings.previous" && mv "$dir/findings" "$dir/findings.previous"
  fi
  mkdir -p "$dir/corpus" "$dir/findings"
  rm -f "$dir/rc"
  local dirs=("$dir/corpus") rc=0
  [ -d "$seeds" ] && dirs+=("$seeds")
  (cd "$dir" && "${binary[$name]}" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/findings/" "${dirs[@]}") >"$dir/log" 2>&1 || rc=$?
  echo "$rc" >"$dir/rc"
}

echo "fuzzing ${#names[@]} targets for ${seconds} s each, $parallel at a time"
running=0
for name in "${names[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

final_stat() { sed -n "s/^stat::$1: *//p" "$2" | tail -n 1; }
failed=0
printf '%-16s %8s %14s %10s %8s %8s %s\n' target seconds executions exec/s edges corpus findings
for name in "${names[@]}"; do
  dir="$work/$name"
  rc=$(cat "$dir/rc" 2>/dev/null || echo 1)
  runs=$(final_stat number_of_executed_units "$dir/log")
  speed=$(final_stat average_exec_per_sec "$dir/log")
  edges=$(grep -o 'cov: [0-9]*' "$dir/log" | tail -n 1 | cut -d' ' -f2)
  corpus=$(find "$dir/corpus" -type f | wc -l)
  findings=$(find "$dir/findings" -type f | wc -l)
  if [ "$rc" -ne 0 ] && [ "$findings" -eq 0 ]; then findings="exit $rc"; fi
  printf '%-16s %8s %14s %10s %8s %8s %s\n' "$name" "$seconds" "${runs:-?}" "${speed:-?}" "${edges:-?}" "$corpus" "$findings"
  if [ "$rc" -ne 0 ] || [ "$findings" != 0 ]; then
    failed=1
    echo "  $name: see $dir/log and $dir/findings/" >&2
  fi
done

if [ "$keep" -eq 1 ]; then
  for name in "${names[@]}"; do
    dir="$work/$name" seeds="$here/fuzz/corpus/${name#fuzz_}"
    # Merge into a copy of the seeds so that only inputs adding coverage
    # beyond them come out, then keep the small ones.
    rm -rf "$dir/merged" && mkdir -p "$dir/merged" "$seeds"
    cp -r "$seeds"/. "$dir/merged/"
    (cd "$dir" && "${binary[$name]}" -merge=1 -use_counters=0 -max_len=4096 -artifact_prefix="$dir/findings/" \
      "$dir/merged" "$dir/corpus") >"$dir/merge.log" 2>&1 || { echo "merge of $name failed: $dir/merge.log" >&2; failed=1; continue; }
    added=0
    for f in "$dir/merged"/*; do
      b=$(basename "$f")
      if [ ! -e "$seeds/$b" ] && [ "$(stat -c %s "$f")" -le 4096 ]; then
        cp "$f" "$seeds/$b"
        added=$((added + 1))
      fi
    done
    echo "$name: $added corpus entries kept"
  done
fi
exit "$failed"
