#!/usr/bin/env bash
# Model-fit benchmarks.
# 1. The censored Weibull fit on 100,000 and 1,000,000 rows as its default
#    run does it (DIRECT, then the standard errors): seconds (process start
#    and data reading included), objective evaluations and peak memory
#    through DATA and through PDATA, each beside R's survreg with its
#    variance (the fit alone, data already read) on the same file, and
#    bbmle::mle2 on the 100,000 rows, when Rscript is installed.
# 2. PDATA outside a model run: a program's own loop assigning a parameter
#    between 20 evaluations, beside DATA in the same loop (timed inside the
#    program, to 1/100 s).
# 3. Evaluations to converge per method on 2-, 5- and 10-parameter models
#    (correlated quadratic bowls written out in the language).
# Timings on a shared machine are noisy: ratios come from runs made one
# right after the other; FIT_REPEAT=n repeats the rounds of 1 and 2.
set -eu
cd "$(dirname "$0")/.."
work=build/bench_fit
mkdir -p "$work"
sizes=${FIT_SIZES:-100k 1m}
rows_of() { case $1 in 100k) echo 100000 ;; 1m) echo 1000000 ;; *) echo "$1" ;; esac; }
for size in $sizes; do
  data=$work/weibull$size.txt
  if [ ! -s "$data" ]; then
    # Weibull(scale 3, shape 1.7) lifetimes censored at uniform(0, 6) times,
    # from awk's generator with a fixed seed.
    awk -v n="$(rows_of "$size")" 'BEGIN { srand(20261216); for (i = 0; i < n; i++) {
           t = 3 * (-log(1 - rand())) ^ (1 / 1.7) + 0.00001; c = 6 * rand() + 0.00001;
           if (t <= c) printf "%.5f 1\n", t; else printf "%.5f 0\n", c } }' > "$data"
  fi
done

secs() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }
have_time=false
[ -x /usr/bin/time ] && have_time=true
have_r=false
if command -v Rscript >/dev/null && Rscript -e 'library(survival)' >/dev/null 2>&1; then have_r=true; fi

fit_program() {  # DATA or PDATA, size
  cat <<EOF
ZAV
  DATAFILE('weibull$2.txt')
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

# The loop outside a model run: 20 evaluations, the scale changed before each.
loop_program() {  # DATA or PDATA, size
  cat <<EOF
ZAV
  DATAFILE('weibull$2.txt')
  PRINT_COUNTS = FALSE PRINT_DATA_STATS = FALSE
  DATA t FIELD 1 d FIELD 2 END
  a = 0.0 s = 0.0
  h0 = 0 m0 = 0 s0 = 0 c0 = 0 h1 = 0 m1 = 0 s1 = 0 c1 = 0
  GETTIME(h0, m0, s0, c0)
  FOR i = 1 TO 20 DO
    a = 2.5 + i / 40.0
    s = s + $1 PDF WEIBULL(t, IF d > 0.5 THEN t ELSE INFINITY END) a, 1.7 END END
  END
  GETTIME(h1, m1, s1, c1)
  WRITELN('RESULT ', ((h1 - h0) * 3600 + (m1 - m0) * 60 + s1 - s0) + (c1 - c0) / 100.0, ' ', s)
END
EOF
}

# R's survreg with its variance, the fit alone (data already read).
r_fit() {  # file
  Rscript -e 'suppressMessages(library(survival)); d <- read.table(commandArgs(TRUE)[1])
    names(d) <- c("t", "d")
    tm <- system.time({ f <- survreg(Surv(t, d) ~ 1, data = d, dist = "weibull"); v <- vcov(f) })[["elapsed"]]
    cat(sprintf("%.3f %.6f %.6f %.4f\n", tm, exp(coef(f)), 1 / f$scale, f$loglik[1]))' "$1" 2>/dev/null
}

r_mle2() {  # file
  Rscript -e 'd <- read.table(commandArgs(TRUE)[1]); names(d) <- c("t", "d"); suppressMessages(library(bbmle))
    nll <- function(a, b) -sum(ifelse(d$d == 1, dweibull(d$t, b, a, log = TRUE),
                                      pweibull(d$t, b, a, lower.tail = FALSE, log.p = TRUE)))
    tm <- system.time(m <- mle2(nll, start = list(a = 1, b = 1), method = "L-BFGS-B",
                                lower = c(a = 0.01, b = 0.01), upper = c(a = 100, b = 20)))[["elapsed"]]
    tm2 <- system.time(v <- vcov(m))[["elapsed"]]
    cat(sprintf("%-30s %8.2f s  + %.2f s for the errors  (a %.6f b %.6f ll %.4f)\n",
                "fit_weibull100k_R_mle2", tm, tm2, coef(m)[1], coef(m)[2], -nll(coef(m)[1], coef(m)[2])))' \
    "$1" 2>/dev/null || echo "fit_weibull100k_R_mle2         the R fit failed"
}

for round in $(seq 1 "${FIT_REPEAT:-1}"); do
  for size in $sizes; do
    r_secs=""
    if $have_r; then
      set -- $(r_fit "$work/weibull$size.txt")
      r_secs=$1
      printf "%-30s %8s s  (a %s b %s ll %s)\n" "fit_weibull${size}_R_survreg" "$1" "$2" "$3" "$4"
    else
      echo "fit_weibull${size}_R_survreg     R not installed"
    fi
    data_secs=""
    for part in ${FIT_PARTS:-DATA PDATA}; do
      fit_program "$part" "$size" > "$work/fit_$part$size.zav"
      t0=$(date +%s%N)
      if $have_time; then
        out=$(cd "$work" && /usr/bin/time -f 'PEAK %M' ../zav -q "fit_$part$size.zav" 2>&1 |
              grep '^RESULT\|^PEAK' | tr '\n' ' ')
      else
        out="$(cd "$work" && ../zav -q "fit_$part$size.zav" | grep '^RESULT') PEAK -"
      fi
      t1=$(date +%s%N)
      set -- $out
      s=$(secs "$t0" "$t1")
      [ "$part" = DATA ] && data_secs=$s
      beside=""
      [ -n "$r_secs" ] && beside="  $(ratio "$s" "$r_secs")x survreg"
      [ "$part" = PDATA ] && [ -n "$data_secs" ] && beside+=", speed-up over DATA $(ratio "$data_secs" "$s")"
      printf "%-30s %8s s  %6d evals + %d for the errors  peak %s kB  (a %s b %s ll %s)%s\n" \
        "fit_weibull${size}_$part" "$s" "$5" "$6" "$8" "$2" "$3" "$4" "$beside"
    done
    if [ "$size" = 100k ] && $have_r && Rscript -e 'library(bbmle)' >/dev/null 2>&1; then
      r_mle2 "$work/weibull$size.txt"
    fi
    loop_data=""
    for part in DATA PDATA; do
      loop_program "$part" "$size" > "$work/loop_$part$size.zav"
      set -- $(cd "$work" && ../zav -q "loop_$part$size.zav" | grep '^RESULT')
      [ "$part" = DATA ] && loop_data=$2
      beside=""
      [ "$part" = PDATA ] && beside="  speed-up over DATA in the same loop $(ratio "$loop_data" "$2")"
      printf "%-30s %8s s  for 20 evaluations  (sum %s)%s\n" "loop_weibull${size}_$part" "$2" "$3" "$beside"
    done
  done
done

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
