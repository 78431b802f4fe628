#!/usr/bin/env bash
# The covariate fit an analyst makes, timed beside its anchor: a
# right-censored Weibull whose scale is LOGLIN in three covariates (x1
# normal, x2 0/1, x3 uniform), about 35% censored, with the default method
# (DIRECT, MAXITER 1000 so that it converges) and the default standard
# errors; the whole zav run (start-up and reading included) against R's
# survreg with its variance on the same file (reading excluded). Prints the
# table of workloads: PDATA on 100,000 and 1,000,000 rows, DATA on 100,000,
# one row of it against the plain C++ loop (build/bench_covar_row), and the
# two-parameter fit of bench/fit_anchor.sh, each beside its anchor and goal.
# The machine may be shared: the two sides run in turns, FIT_COVAR_ROUNDS
# rounds (default 1), the fastest of each side. "R not installed" where
# Rscript or its survival package is missing.
set -eu
cd "$(dirname "$0")/.."
work=build/bench_fit
mkdir -p "$work"
rows_of() { case $1 in 100k) echo 100000 ;; 1m) echo 1000000 ;; *) echo "$1" ;; esac; }
. bench/covar_model.inc
for size in 100k 1m; do covar_data "$(rows_of "$size")" "$work/covar$size.txt"; done

have_r=false
command -v Rscript >/dev/null 2>&1 && Rscript -e 'library(survival)' >/dev/null 2>&1 && have_r=true

covar_program() {  # DATA or PDATA, size
  covar_head "covar$2.txt"
  covar_model "$1"
  cat <<ZAVEOF
  WRITELN('RESULT ', LN(a.1.1), ' ', b1.1.1, ' ', b2.1.1, ' ', b3.1.1, ' ', b.1.1, ' ',
          LOGLIKELIHOOD.1.1, ' ', EVALS.1.1, ' ', VCV_EVALS.1.1)
END
ZAVEOF
}
cat > "$work/fit_covar.R" <<'REOF'
suppressMessages(library(survival))
d <- read.table(commandArgs(TRUE)[1]); names(d) <- c("t", "d", "x1", "x2", "x3")
tm <- system.time({ f <- survreg(Surv(t, d) ~ x1 + x2 + x3, data = d, dist = "weibull")
                    v <- vcov(f) })[["elapsed"]]
cat(sprintf("%.3f %.6f %.6f %.6f %.6f %.6f %.4f\n", tm, coef(f)[1], coef(f)[2], coef(f)[3],
            coef(f)[4], 1 / f$scale, f$loglik[2]))
REOF

now() { date +%s%N; }
secs() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'; }
min_of() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b + 0 < a + 0) print b; else print a }'; }
# The workloads: name, part, size.
workloads="pdata100k:PDATA:100k pdata1m:PDATA:1m data100k:DATA:100k"
declare -A zbest rbest zfit rfit
for round in $(seq 1 "${FIT_COVAR_ROUNDS:-1}"); do
  for w in $workloads; do
    IFS=: read -r name part size <<< "$w"
    if $have_r; then
      r=$(Rscript "$work/fit_covar.R" "$work/covar$size.txt" 2>/dev/null || true)
      if [ -n "$r" ]; then rbest[$name]=$(min_of "${rbest[$name]:-}" "${r%% *}"); rfit[$name]=${r#* }; fi
    fi
    covar_program "$part" "$size" > "$work/fit_covar_$name.zav"
    t0=$(now)
    out=$(cd "$work" && ../zav -q "fit_covar_$name.zav" | grep '^RESULT' || true)
    t1=$(now)
    zbest[$name]=$(min_of "${zbest[$name]:-}" "$(secs "$t0" "$t1")")
    zfit[$name]=${out#RESULT }
  done
done
row=$(build/bench_covar_row 2>/dev/null || true)
anchor=$(bash bench/fit_anchor.sh 2>/dev/null | grep '_vs_R' || true)

# The table: workload, anchor, figure, goal.
printf "%-44s | %-34s | %-22s | %s\n" "workload (covariate fit)" "anchor" "zav" "goal"
line() {  # name, label, goal
  local z=${zbest[$1]} r=${rbest[$1]:-} anchor fig
  if [ -n "$r" ]; then
    anchor="R survreg, same file ($r s)"
    fig=$(awk -v z="$z" -v r="$r" 'BEGIN { printf "%.2fx survreg (%.2f s)", z / r, z }')
  else
    anchor="R not installed"; fig="$z s"
  fi
  printf "%-44s | %-34s | %-22s | %s\n" "$2" "$anchor" "$fig" "$3"
}
line pdata100k "PDATA, 100,000 rows" "<= 1.0x"
line pdata1m "PDATA, 1,000,000 rows" "<= 0.5x"
line data100k "DATA, 100,000 rows" "<= 8x"
set -- $row
if [ $# -ge 9 ]; then
  printf "%-44s | %-34s | %-22s | %s\n" "one row of it, DATA" "hand loop ($6 ns/row)" \
    "${9%,}x ($2 ns)" "<= 1.2x, aim 0.5x"
fi
set -- $anchor
if [ $# -ge 2 ]; then
  if [ "${4:-}" = "(R" ] && [ "${5:-}" = "survreg:" ]; then
    printf "%-44s | %-34s | %-22s | %s\n" "two-parameter Weibull, DATA, 100,000 rows" "R not installed" "$2 s" "<= 1.0x"
  else
    printf "%-44s | %-34s | %-22s | %s\n" "two-parameter Weibull, DATA, 100,000 rows" \
      "R survreg (${9} s cpu)" "${12%;}x survreg ($2 s cpu)" "<= 1.0x"
  fi
fi
for w in $workloads; do
  IFS=: read -r name part size <<< "$w"
  set -- ${zfit[$name]}
  printf "fit_covar_%-34s ln a %s b1 %s b2 %s b3 %s shape %s ll %s, %s evals + %s for the errors\n" \
    "$name" "$1" "$2" "$3" "$4" "$5" "$6" "$7" "$8"
  [ -n "${rfit[$name]:-}" ] && printf "fit_covar_%-34s %s\n" "${name}_R" "ln a, b1, b2, b3, shape, ll: ${rfit[$name]}"
done
