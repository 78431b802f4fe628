#!/usr/bin/env bash
# The fits an analyst makes, timed beside their anchors: for each family of
# the table a fit on 100,000 rows through DATA and PDATA with the default
# method (DIRECT, MAXITER 1000 so that it converges) and the default
# standard errors, the whole zav run (start-up and reading included),
# against R's fit with its variance on the same file (reading excluded);
# three of them again on 1,000,000 rows through DATA and PDATA (PDATA's
# speed-up over DATA beside them), and a loop of the language evaluating
# the Weibull's 1,000,000 rows outside a model run; and each fit's row
# against a scalar C++ loop of the same log-likelihood
# (build/bench_fit_rows, which also draws every fit's data with a fixed
# seed). One line per fit: R's time, DATA / R, PDATA / R, the evaluations,
# the row's ns against the hand loop's. "R not installed" where Rscript or
# its survival package is missing. The machine may be shared: read the
# ratios, not the seconds. FIT_TABLE_FITS and FIT_TABLE_1M name a subset.
set -eu
cd "$(dirname "$0")/.."
work=build/bench_fit
mkdir -p "$work"
[ -s "$work/fit_weibull1m.txt" ] || build/bench_fit_rows --write "$work"

have_r=false
command -v Rscript >/dev/null 2>&1 && Rscript -e 'library(survival)' >/dev/null 2>&1 && have_r=true

# Each fit: name | columns | the MODEL's PDF and PARAM lines | R's fit.
# (The LOGISTIC form's P(y = 1) is 1/(1 + e^-eta) with ALT_LOGISTIC, as R's.)
COV3='COVAR x1 PARAM b1 LOW = -5.0 HIGH = 5.0 START = 0.0 END
        COVAR x2 PARAM b2 LOW = -5.0 HIGH = 5.0 START = 0.0 END
        COVAR x3 PARAM b3 LOW = -5.0 HIGH = 5.0 START = 0.0 END'
CENS='(t, IF d > 0.5 THEN t ELSE INFINITY END)'
fit_model() {
  case $1 in
    weibull) echo "PDF WEIBULL$CENS
      PARAM a LOW = 0.01 HIGH = 100.0 START = 1.0 $COV3 END
      PARAM b LOW = 0.01 HIGH = 20.0 START = 1.0 END" ;;
    lognormal) echo "PDF LOGNORMAL$CENS
      PARAM a LOW = -10.0 HIGH = 10.0 START = 0.0 FORM = ADD $COV3 END
      PARAM b LOW = 0.01 HIGH = 20.0 START = 1.0 END" ;;
    loglogistic) echo "PDF LNLOGISTIC$CENS
      0.0
      PARAM a LOW = 0.01 HIGH = 100.0 START = 1.0 $COV3 END
      PARAM b LOW = 0.01 HIGH = 20.0 START = 1.0 END" ;;
    exponential) echo "PDF EXPONENTIAL$CENS
      PARAM a LOW = 0.0001 HIGH = 100.0 START = 1.0 $COV3 END" ;;
    logistic) echo "PDF BERNOULLITRIAL(y)
      PARAM a LOW = -10.0 HIGH = 10.0 START = 0.0 FORM = LOGISTIC
        COVAR x1 PARAM b1 LOW = -5.0 HIGH = 5.0 START = 0.0 END
        COVAR x2 PARAM b2 LOW = -5.0 HIGH = 5.0 START = 0.0 END
        COVAR x3 PARAM b3 LOW = -5.0 HIGH = 5.0 START = 0.0 END
        COVAR x4 PARAM b4 LOW = -5.0 HIGH = 5.0 START = 0.0 END
        COVAR x5 PARAM b5 LOW = -5.0 HIGH = 5.0 START = 0.0 END END" ;;
    poisson) echo "PDF POISSON(y)
      PARAM a LOW = 0.01 HIGH = 100.0 START = 1.0 $COV3 COVAR lexp 1.0 END" ;;
    gamma) echo "PDF GAMMA(y)
      PARAM a LOW = 0.001 HIGH = 100.0 START = 1.0 $COV3 END
      PARAM b LOW = 0.01 HIGH = 50.0 START = 1.0 END" ;;
    normal) echo "PDF NORMAL(y)
      PARAM a LOW = -20.0 HIGH = 20.0 START = 0.0 FORM = ADD
        COVAR x1 PARAM b1 LOW = -5.0 HIGH = 5.0 START = 0.0 END
        COVAR x2 PARAM b2 LOW = -5.0 HIGH = 5.0 START = 0.0 END
        COVAR x3 PARAM b3 LOW = -5.0 HIGH = 5.0 START = 0.0 END
        COVAR x4 PARAM b4 LOW = -5.0 HIGH = 5.0 START = 0.0 END END
      PARAM b LOW = 0.01 HIGH = 20.0 START = 1.0 END" ;;
  esac
}
fit_columns() {
  case $1 in
    weibull | lognormal | loglogistic | exponential) echo "t d x1 x2 x3" ;;
    logistic) echo "y x1 x2 x3 x4 x5" ;;
    poisson) echo "y x1 x2 x3 lexp" ;;
    gamma) echo "y x1 x2 x3" ;;
    normal) echo "y x1 x2 x3 x4" ;;
  esac
}
fit_r() {
  case $1 in
    weibull | lognormal | loglogistic | exponential)
      echo "f <- survreg(Surv(t, d) ~ x1 + x2 + x3, data = d, dist = '$1'); v <- vcov(f)" ;;
    logistic) echo "f <- glm(y ~ x1 + x2 + x3 + x4 + x5, family = binomial, data = d); v <- vcov(f)" ;;
    poisson) echo "f <- glm(y ~ x1 + x2 + x3 + offset(lexp), family = poisson, data = d); v <- vcov(f)" ;;
    gamma) echo "f <- glm(y ~ x1 + x2 + x3, family = Gamma(link = 'log'), data = d); v <- vcov(f);
                 if (requireNamespace('MASS', quietly = TRUE)) s <- MASS::gamma.shape(f)" ;;
    normal) echo "f <- lm(y ~ x1 + x2 + x3 + x4, data = d); v <- vcov(f)" ;;
  esac
}

program() {  # fit, part, file
  local cols i=0 decl=""
  for c in $(fit_columns "$1"); do i=$((i + 1)); decl="$decl $c FIELD $i"; done
  cat <<ZAVEOF
ZAV
  DATAFILE('$3')
  PRINT_COUNTS = FALSE PRINT_DATA_STATS = FALSE MAXITER = 1000 ALT_LOGISTIC = TRUE
  DATA$decl END
  MODEL $2 $(fit_model "$1") END END
  RUN FULL END
  WRITELN('RESULT ', LOGLIKELIHOOD.1.1, ' ', EVALS.1.1)
END
ZAVEOF
}
r_time() {  # fit, file: R's seconds for the fit and its variance
  $have_r || return 0
  local cols
  cols=$(fit_columns "$1" | sed "s/ /', '/g")
  Rscript -e "suppressMessages(library(survival)); d <- read.table('$2');
    names(d) <- c('$cols'); tm <- system.time({ $(fit_r "$1") })[['elapsed']];
    cat(sprintf('%.3f %.4f\n', tm, as.numeric(logLik(f))))" \
    2>/dev/null || true
}
now() { date +%s%N; }
zav_time() {  # fit, part, file: seconds and the RESULT line
  program "$1" "$2" "$3" > "$work/fit_table_$1_$2.zav"
  local t0 t1 out
  t0=$(now)
  out=$(cd "$work" && ../zav -q "fit_table_$1_$2.zav" | grep '^RESULT' || true)
  t1=$(now)
  awk -v a="$t0" -v b="$t1" -v o="${out#RESULT }" 'BEGIN { printf "%.3f %s\n", (b - a) / 1e9, o }'
}
ratio() { awk -v z="$1" -v r="$2" 'BEGIN { if (r == "" || r + 0 <= 0) print "-"; else printf "%.1fx", z / r }'; }

rows=$(build/bench_fit_rows 2>/dev/null || true)
lls=""
printf "%-26s | %-22s | %-12s | %-12s | %-11s | %s\n" "fit, 100,000 rows" "R" "DATA / R" "PDATA / R" \
  "evaluations" "row: zav / hand loop"
for f in ${FIT_TABLE_FITS:-weibull lognormal loglogistic exponential logistic poisson gamma normal}; do
  file=fit_$f.txt
  read -r r rll <<< "$(r_time "$f" "$work/$file")"
  read -r zd ll evals <<< "$(zav_time "$f" DATA "$file")"
  lls="$lls$f: zav ll ${ll:-?}, R ${rll:-?}\n"
  read -r zp _ _ <<< "$(zav_time "$f" PDATA "$file")"
  row=$(awk -v f="fit_rows_$f" '$1 == f { printf "%s / %s ns = %sx", $2, $6, $9 }' <<< "$rows")
  if [ -n "$r" ]; then
    printf "%-26s | %-22s | %-12s | %-12s | %-11s | %s\n" "$f" "$r s" "$(ratio "$zd" "$r") ($zd s)" \
      "$(ratio "$zp" "$r")" "${evals:-?}" "$row"
  else
    printf "%-26s | %-22s | %-12s | %-12s | %-11s | %s\n" "$f" "R not installed" "$zd s" "$zp s" \
      "${evals:-?}" "$row"
  fi
done
speedup() { awk -v d="$1" -v p="$2" 'BEGIN { if (p + 0 <= 0) print "-"; else printf "PDATA %.1fx DATA", d / p }'; }
for f in ${FIT_TABLE_1M:-weibull lognormal logistic}; do
  file=fit_${f}1m.txt
  read -r r _ <<< "$(r_time "$f" "$work/$file")"
  read -r zd _ _ <<< "$(zav_time "$f" DATA "$file")"
  read -r zp _ evals <<< "$(zav_time "$f" PDATA "$file")"
  if [ -n "$r" ]; then
    printf "%-26s | %-22s | %-12s | %-12s | %-11s | %s\n" "$f, 1,000,000 rows" "$r s" \
      "$(ratio "$zd" "$r") ($zd s)" "$(ratio "$zp" "$r")" "${evals:-?}" "$(speedup "$zd" "$zp")"
  else
    printf "%-26s | %-22s | %-12s | %-12s | %-11s | %s\n" "$f, 1,000,000 rows" "R not installed" \
      "$zd s" "$zp s" "${evals:-?}" "$(speedup "$zd" "$zp")"
  fi
done
# Outside a model run: a loop of the language evaluating the Weibull's rows
# (1,000,000 of them) at parameters that change each pass, through DATA and
# PDATA; its statements write no data variable. Per evaluation, the reading
# of the data taken off.
loop_evals=${FIT_TABLE_LOOP_EVALS:-200}
loop_program() {  # part: the loop, or none for the reading alone
  cat <<ZAVEOF
ZAV
  DATAFILE('fit_weibull1m.txt')
  DATA t FIELD 1 d FIELD 2 END
  a = 2.7 b = 1.5 s = 0.0
ZAVEOF
  [ -n "$1" ] && cat <<ZAVEOF
  FOR j = 1 TO $loop_evals DO
    b = 1.5 + j / 1000000.0
    s = s + $1 PDF WEIBULL(t, IF d > 0.5 THEN t ELSE INFINITY END) a, b END END
  END
ZAVEOF
  echo "END"
}
loop_secs() {  # part
  loop_program "$1" > "$work/fit_table_loop$1.zav"
  local t0 t1
  t0=$(now)
  (cd "$work" && ../zav -q "fit_table_loop$1.zav" > /dev/null)
  t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", (b - a) / 1e9 }'
}
lr=$(loop_secs "")
ld=$(loop_secs DATA)
lp=$(loop_secs PDATA)
awk -v r="$lr" -v d="$ld" -v p="$lp" -v n="$loop_evals" 'BEGIN {
  de = (d - r) / n * 1000; pe = (p - r) / n * 1000
  printf "%-26s | %-22s | %-12s | %-12s | %-11s | %s\n", "outside a model run, 1M", "",
         sprintf("%.2f ms", de), sprintf("%.2f ms", pe), n, (pe > 0 ? sprintf("PDATA %.1fx DATA", de / pe) : "-") }'
printf "%b" "$lls"  # (the gamma's R ll is at glm's dispersion, not the shape's estimate)
