#!/usr/bin/env bash
# The fixed cost of one PDATA evaluation: the hand-out of a round to the
# kept workers and the collection of their rows, which a fit pays thousands
# of times. The covariate fit of fit_covar.sh (a right-censored Weibull,
# LOGLIN scale in three covariates, DIRECT with MAXITER 1000, the standard
# errors) on 10,000 and 100,000 rows through DATA and through PDATA, and a
# program's own loop of evaluations outside a model run (where the parent
# checks the data columns at every evaluation). Per evaluation: the
# run's seconds less the seconds of reading the data, over its
# evaluations; "beyond an even split" is PDATA's time less DATA's shared
# out over the CPUs, what the hand-out, the collection, the parent's fold
# of the rows in row order and (in the fit) the optimiser's own steps cost. The machine may be shared: each
# figure is the fastest of PDATA_ROUND_ROUNDS runs (default 3).
set -eu
cd "$(dirname "$0")/.."
work=build/bench_fit
mkdir -p "$work"
cpus=$(nproc 2>/dev/null || echo 1)
rounds=${PDATA_ROUND_ROUNDS:-3}
for n in 10000 100000; do
  data=$work/round$n.txt
  if [ ! -s "$data" ]; then
    # The generator of fit_covar.sh: ln scale = 1 + 0.3 x1 - 0.5 x2 + 0.8 x3,
    # shape 1.5, censored at uniform(0, 9) times, fixed seed.
    awk -v n="$n" 'BEGIN { srand(20261217); for (i = 0; i < n; i++) {
           x1 = sqrt(-2 * log(1 - rand())) * cos(6.283185307179586 * rand());
           x2 = rand() < 0.5 ? 1 : 0; x3 = rand();
           a = exp(1 + 0.3 * x1 - 0.5 * x2 + 0.8 * x3);
           t = a * (-log(1 - rand())) ^ (1 / 1.5) + 0.00001; c = 9 * rand() + 0.00001;
           printf "%.5f %d %.5f %d %.5f\n", (t <= c ? t : c), (t <= c ? 1 : 0), x1, x2, x3 } }' > "$data"
  fi
done

head_program() {  # rows
  cat <<ZAVEOF
ZAV
  DATAFILE('round$1.txt')
  PRINT_COUNTS = FALSE PRINT_DATA_STATS = FALSE MAXITER = 1000
  DATA t FIELD 1 d FIELD 2 x1 FIELD 3 x2 FIELD 4 x3 FIELD 5 END
ZAVEOF
}
fit_program() {  # part, rows
  head_program "$2"
  cat <<ZAVEOF
  MODEL $1 PDF WEIBULL(t, IF d > 0.5 THEN t ELSE INFINITY END)
      PARAM a LOW = 0.01 HIGH = 100.0 START = 1.0
        COVAR x1 PARAM b1 LOW = -5.0 HIGH = 5.0 START = 0.0 END
        COVAR x2 PARAM b2 LOW = -5.0 HIGH = 5.0 START = 0.0 END
        COVAR x3 PARAM b3 LOW = -5.0 HIGH = 5.0 START = 0.0 END END
      PARAM b LOW = 0.01 HIGH = 20.0 START = 1.0 END END END
  RUN FULL END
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
