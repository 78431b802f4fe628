#!/usr/bin/env bash
# Model-fit benchmarks.
# 1. The censored Weibull fit on 100,000 rows as its default run does it
#    (DIRECT, then the standard errors): seconds and objective evaluations,
#    through DATA and through PDATA; beside it R's survreg and bbmle::mle2
#    on the same file when Rscript is installed.
# 2. Evaluations to converge per method on 2-, 5- and 10-parameter models
#    (correlated quadratic bowls written out in the language).
set -eu
cd "$(dirname "$0")/.."
work=build/bench_fit
mkdir -p "$work"
data=$work/weibull100k.txt
if [ ! -s "$data" ]; then
  # Weibull(scale 3, shape 1.7) lifetimes censored at uniform(0, 6) times,
  # from awk's generator with a fixed seed.
  awk 'BEGIN { srand(20261216); for (i = 0; i < 100000; i++) {
         t = 3 * (-log(1 - rand())) ^ (1 / 1.7) + 0.00001; c = 6 * rand() + 0.00001;
         if (t <= c) printf "%.5f 1\n", t; else printf "%.5f 0\n", c } }' > "$data"
fi

secs() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b - a) / 1e9 }'; }

fit_program() {  # DATA or PDATA
  cat <<EOF
ZAV
  DATAFILE('weibull100k.txt')
  PRINT_COUNTS = FALSE PRINT_DATA_STATS = FALSE
  DATA t FIELD 1 d FIELD 2 END
  MODEL $1 PDF WEIBULL(t, IF d > 0.5 THEN t ELSE INFINITY END)
      PARAM a LOW = 0.01 HIGH = 100.0 START = 1.0 END
      PARAM b LOW = 0.01 HIGH = 20.0 START = 1.0 END END END
  RUN FULL END
  WRITELN('RESULT ', a.1.1, ' ', b.1.1, ' ', LOGLIKELIHOOD.1.1, ' ', EVALS.1.1, ' ', VCV_EVALS.1.1)
END
EOF
}

for part in ${FIT_PARTS:-DATA PDATA}; do
  fit_program $part > "$work/fit_$part.zav"
  t0=$(date +%s%N)
  out=$(cd "$work" && ../zav -q "fit_$part.zav" | grep '^RESULT')
  t1=$(date +%s%N)
  set -- $out
  printf "%-28s %8s s  %6d evals + %d for the errors  (a %s b %s ll %s)\n" \
    "fit_weibull100k_$part" "$(secs "$t0" "$t1")" "$5" "$6" "$2" "$3" "$4"
done

if command -v Rscript >/dev/null; then
  cat > "$work/fit_r.R" <<'EOF'
args <- commandArgs(TRUE)
d <- read.table(args[1]); names(d) <- c("t", "d")
suppressMessages(library(survival))
tm <- system.time(f <- survreg(Surv(t, d) ~ 1, data = d, dist = "weibull"))[["elapsed"]]
cat(sprintf("%-28s %8.2f s  (a %.6f b %.6f ll %.4f)\n", "fit_weibull100k R survreg", tm,
            exp(coef(f)), 1 / f$scale, f$loglik[1]))
if (requireNamespace("bbmle", quietly = TRUE)) {
  suppressMessages(library(bbmle))
  nll <- function(a, b) -sum(ifelse(d$d == 1, dweibull(d$t, b, a, log = TRUE),
                                    pweibull(d$t, b, a, lower.tail = FALSE, log.p = TRUE)))
  tm <- system.time(m <- mle2(nll, start = list(a = 1, b = 1), method = "L-BFGS-B",
                              lower = c(a = 0.01, b = 0.01), upper = c(a = 100, b = 20)))[["elapsed"]]
  tm2 <- system.time(v <- vcov(m))[["elapsed"]]
  cat(sprintf("%-28s %8.2f s  + %.2f s for the errors  (a %.6f b %.6f ll %.4f)\n",
              "fit_weibull100k R mle2", tm, tm2, coef(m)[1], coef(m)[2], -nll(coef(m)[1], coef(m)[2])))
} else cat("fit_weibull100k R mle2        bbmle not installed\n")
EOF
  Rscript "$work/fit_r.R" "$data" 2>/dev/null || echo "fit_weibull100k R            the R fits failed"
else
  echo "fit_weibull100k R            R not installed"
fi

# Evaluations to converge on bowls sum_k (p_k - k/2)^2 + 0.5 sum_k (p_k - k/2)(p_k+1 - (k+1)/2).
bowl_program() {  # n method
  local n=$1 m=$2 k e=""
  for ((k = 1; k <= n; k++)); do
    e+=" + (PARAM p$k LOW = -20.0 HIGH = 20.0 START = 0.0 END - $k.0/2.0)^2"
  done
  for ((k = 1; k < n; k++)); do
    e+=" + 0.5*(p$k - $k.0/2.0)*(p$((k + 1)) - $((k + 1)).0/2.0)"
  done
  cat <<EOF
ZAV
  PRINT_INFO = FALSE PRINT_SE = FALSE PRINT_BASIC = FALSE
  METHOD = '$m' EPSILON = 1.0E-8 MAXITER = 100000 MAXEVALS = 10000000
  SA_TEMPERATURE = 1.0 SEED(1)
  MODEL -(0.0 $e) RUN FULL END
  WRITELN('RESULT ', EVALS.1.1, ' ', CONVERGE_FLAG.1.1, ' ', LOGLIKELIHOOD.1.1)
END
EOF
}
for n in 2 5 10; do
  line=$(printf "%-28s" "fit_evals_${n}params")
  for m in DIRECT SIMPLEX CGRADIENT1 CGRADIENT2 ANNEALING; do
    bowl_program "$n" "$m" > "$work/bowl.zav"
    set -- $(cd "$work" && ../zav -q bowl.zav | grep '^RESULT')
    line+=$(printf " %s %s%s" "$m" "$2" "$([ "$3" = 5 ] || echo "(stop $3)")")
  done
  echo "$line evals"
done
