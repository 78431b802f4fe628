#!/usr/bin/env bash
# The DATA fit beside its anchor: the censored Weibull fit on 100,000 rows as
# its default run does it (DIRECT, then the standard errors), the whole zav
# run (start-up and reading the file included), against R's survreg with its
# variance on the same file (reading not included). Three rounds in turns;
# each side's fastest round in processor seconds (user + system: on a quiet
# machine the elapsed time of these one-thread runs, on a busy one what stays
# comparable), with the range. "R not installed" where Rscript is missing.
set -eu
cd "$(dirname "$0")/.."
work=build/bench_fit
mkdir -p "$work"
data=$work/weibull100k.txt
if [ ! -s "$data" ]; then
  # The file of bench/fit.sh: Weibull(scale 3, shape 1.7) lifetimes censored
  # at uniform(0, 6) times, from awk's generator with a fixed seed.
  awk 'BEGIN { srand(20261216); for (i = 0; i < 100000; i++) {
         t = 3 * (-log(1 - rand())) ^ (1 / 1.7) + 0.00001; c = 6 * rand() + 0.00001;
         if (t <= c) printf "%.5f 1\n", t; else printf "%.5f 0\n", c } }' > "$data"
fi
cat > "$work/fit_anchor.zav" <<'PROGRAM'
ZAV
  DATAFILE('weibull100k.txt')
  PRINT_COUNTS = FALSE PRINT_DATA_STATS = FALSE
  DATA t FIELD 1 d FIELD 2 END
  MODEL DATA PDF WEIBULL(t, IF d > 0.5 THEN t ELSE INFINITY END)
      PARAM a LOW = 0.01 HIGH = 100.0 START = 1.0 END
      PARAM b LOW = 0.01 HIGH = 20.0 START = 1.0 END END END
  RUN FULL END
  WRITELN('RESULT ', a.1.1, ' ', b.1.1, ' ', LOGLIKELIHOOD.1.1)
END
PROGRAM
cat > "$work/fit_anchor.R" <<'R'
d <- read.table(commandArgs(TRUE)[1]); names(d) <- c("t", "d")
suppressMessages(library(survival))
tm <- system.time({ f <- survreg(Surv(t, d) ~ 1, data = d, dist = "weibull"); v <- vcov(f) })
cat(tm[["user.self"]] + tm[["sys.self"]], exp(coef(f)), 1 / f$scale, f$loglik[1], "\n")
R

# Processor seconds (user + system) of a command's run, its output to $out.
cpu_of() {
  local TIMEFORMAT='%3U %3S' t
  t=$( { time "$@" > "$out" 2>/dev/null; } 2>&1 )
  awk -v t="$t" 'BEGIN { split(t, q, " "); printf "%.3f", q[1] + q[2] }'
}

out=$PWD/$work/fit_anchor.out
have_r=false
command -v Rscript >/dev/null 2>&1 && Rscript -e 'library(survival)' >/dev/null 2>&1 && have_r=true
ours=() theirs=()
for round in 1 2 3; do
  ours+=("$(cd "$work" && cpu_of ../zav -q fit_anchor.zav)")
  result=$(grep '^RESULT' "$out" || true)
  if $have_r; then
    r=$(Rscript "$work/fit_anchor.R" "$data" 2>/dev/null || true)
    theirs+=("${r%% *}")
    rfit=${r#* }
  fi
done
best() { printf '%s\n' "$@" | sort -g | head -1; }
worst() { printf '%s\n' "$@" | sort -g | tail -1; }
set -- $result
if $have_r && [ -n "${theirs[0]}" ]; then
  awk -v z="$(best "${ours[@]}")" -v zw="$(worst "${ours[@]}")" -v r="$(best "${theirs[@]}")" \
      -v rw="$(worst "${theirs[@]}")" -v fit="a $2 b $3 ll $4" -v rfit="$rfit" 'BEGIN {
    printf "%-28s %8.3f s  (R survreg with its variance %.3f s, ratio %.2f; ranges %.3f-%.3f and %.3f-%.3f s)\n",
      "fit_weibull100k_DATA_vs_R", z, r, z / r, z, zw, r, rw
    split(rfit, q, " ")
    printf "%-28s %s  (R: a %.6f b %.6f ll %.4f)\n", "fit_weibull100k_DATA_values", fit, q[1], q[2], q[3] }'
else
  printf "%-28s %8.3f s  (R survreg: R not installed)\n" "fit_weibull100k_DATA_vs_R" "$(best "${ours[@]}")"
fi
