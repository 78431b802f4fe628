#!/usr/bin/env bash
# The fixed cost of one PDATA evaluation: the hand-out of a round to the
# kept workers and the collection of their rows, which a fit pays thousands
# of times. The covariate fit of fit_table.sh (a right-censored Weibull,
# LOGLIN scale in three covariates, DIRECT with MAXITER 1000, the standard
# errors) on 10,000 and 100,000 rows through DATA and through PDATA, and a
# program's own loop of evaluations outside a model run (its statements
# write no data variable, so the parent reads the columns for their digest
# once). Per evaluation: the
# run's seconds less the seconds of reading the data, over its
# evaluations; "beyond an even split" is PDATA's time less DATA's shared
# out over the CPUs, what the hand-out, the collection, the parent's sum of
# the blocks' sums and (in the fit) the optimiser's own steps cost. The machine may be shared: each
# figure is the fastest of PDATA_ROUND_ROUNDS runs (default 3).
set -eu
cd "$(dirname "$0")/.."
work=build/bench_fit
mkdir -p "$work"
cpus=$(nproc 2>/dev/null || echo 1)
rounds=${PDATA_ROUND_ROUNDS:-3}
. bench/covar_model.inc
for n in 10000 100000; do covar_data "$n" "$work/round$n.txt"; done

head_program() { covar_head "round$1.txt"; }  # rows
fit_program() {  # part, rows
  head_program "$2"
  cat <<ZAVEOF
ZAVEOF
  covar_model "$1"
  cat <<ZAVEOF
  WRITELN('EVALS ', EVALS.1.1 + VCV_EVALS.1.1)
END
ZAVEOF
}
loop_program() {  # part, rows
  local n=$(( 100000000 / $2 ))  # 10,000 evaluations of 10,000 rows, 1,000 of 100,000
  head_program "$2"
  cat <<ZAVEOF
  a = 2.7 b = 1.5 s = 0.0
  FOR j = 1 TO $n DO
    b = 1.5 + j / 1000000.0
    s = s + $1 PDF WEIBULL(t, IF d > 0.5 THEN t ELSE INFINITY END) a, b END END
  END
  WRITELN('EVALS $n')
END
ZAVEOF
}

now() { date +%s%N; }
# The fastest of the rounds' nanoseconds of program file $1 into best,
# its evaluation count into evals.
best=0
evals=0
best_of() {
  local t0 t1 out
  best=""
  for _ in $(seq 1 "$rounds"); do
    t0=$(now)
    out=$(cd "$work" && ../zav -q "$1" | grep '^EVALS' || true)
    t1=$(now)
    best=$(awk -v a="$best" -v b="$(( t1 - t0 ))" 'BEGIN { if (a == "" || b < a) print b; else print a }')
  done
  evals=${out#EVALS }
}

for n in 10000 100000; do
  head_program "$n" > "$work/round_read$n.zav"
  echo "END" >> "$work/round_read$n.zav"
  best_of "round_read$n.zav"
  read_ns=$best
  for kind in fit loop; do
    declare -A per=()
    for part in DATA PDATA; do
      "${kind}_program" "$part" "$n" > "$work/round_$kind${part}$n.zav"
      best_of "round_$kind${part}$n.zav"
      per[$part]=$(awk -v t="$best" -v r="$read_ns" -v e="$evals" 'BEGIN { printf "%.1f", (t - r) / 1000 / e }')
    done
    awk -v n="$n" -v k="$kind" -v e="$evals" -v d="${per[DATA]}" -v p="${per[PDATA]}" -v c="$cpus" 'BEGIN {
      printf "pdata_round_%s_%d  %d evaluations: DATA %.1f us, PDATA %.1f us each (%.2fx DATA); beyond an even split over %d CPUs %.1f us\n",
             k, n, e, d, p, p / d, c, p - d / c }'
  done
done
