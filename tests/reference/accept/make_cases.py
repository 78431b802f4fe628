# Writes tests/programs/accept/fits.case from the data sets and the R
# reference values in accept_ref.out (run accept_ref.R first). Each program
# compares its own results with the R values and writes TRUE per check, so
# the expected output is fixed by R, not by the program. Tolerances:
# estimates and profile limits 1e-4 relative, log-likelihoods 1e-6, standard
# errors 1e-3 relative (observed information against optimHess).
# Run: python3 make_cases.py (in this directory).
import re
ref = {}
for line in open("accept_ref.out"):
    w = line.split()
    if len(w) >= 4 and w[2] == "est":
        tag, name = w[0], w[1]
        for k in range(2, len(w) - 1, 2):
            ref[(tag, name, w[k])] = w[k + 1]
    elif len(w) == 3 and w[1] == "loglik":
        ref[(w[0], "loglik")] = w[2]
    elif w[0] == "A" and w[1] == "ph":
        ref[("A", "h", "est")] = w[3]
    elif w[0] in ("A0", "A1") and w[1] == "survreg":
        d = dict(zip(w[2::2], w[3::2]))
        for k, v in d.items():
            ref[(w[0], k)] = v
lnref = {}
for line in open("../fits.csv"):
    w = line.strip().split(",")
    if w[0] == "lognormal":
        lnref[w[1]] = w[2]

def data(name):
    return open(name).read()

def rel(sym, want, tol):
    return "  WRITELN(f, '%s ', ABS(%s - %s) <= %s * ABS(%s))\n" % (sym, sym, want, tol, want)

def ll(sym, want):
    return "  WRITELN(f, '%s ', ABS(%s - %s) <= 1.0E-6)\n" % (sym, sym, want)

def names(checks):
    return "".join(c.split("'")[1] + "TRUE\n" for c in checks)

def num(s):
    # a REAL literal the language reads
    v = float(s)
    t = ("%.12E" % v).replace("E+", "E")
    return t

cases = []
def case(title, file, prog, checks, report=None):
    body = "=== %s\n$ -q prog.zav\n<<< %s\n%s<<< prog.zav\n%s" % (title, file, data(file), prog)
    body += "  f : FILE\n  OPENWRITE(f, 'checks.txt')\n" + "".join(checks) + "  CLOSE(f)\nEND\n"
    body += ">>> checks.txt\n" + names(checks)
    if report is not None:
        body += ">>>~ stdout\n" + report
    cases.append(body)

QUIET = "  PRINT_DATA_STATS = FALSE PRINT_COUNTS = FALSE PRINT_INFO = FALSE PRINT_BASIC = FALSE\n"
HEAD = "ZAV\n  DATAFILE('%s')\n" + QUIET + "  EPSILON = 1.0E-10 MAXITER = 1000 INFO_METHOD1 = FALSE INFO_METHOD2 = TRUE\n"

# A: censored Weibull, covariate on the scale, limits and errors; runs
# without the covariate and with the shape at 1 against survreg.
p = HEAD % "weibreg.txt" + """  PRINT_CI = TRUE PRINT_REPORTS = FALSE
  DATA t FIELD 1 d FIELD 2 x FIELD 3 END
  MODEL DATA PDF WEIBULL(t, IF d > 0.5 THEN t ELSE INFINITY END)
    PARAM a LOW = 0.1 HIGH = 20.0 START = 1.0 COVAR x PARAM b1 LOW = -5.0 HIGH = 5.0 START = 0.0 END END
    PARAM b LOW = 0.1 HIGH = 10.0 START = 1.0 END END END
  RUN FULL REDUCE b1 = 0.0 REDUCE b = 1.0 END
"""
p = p.replace("  PRINT_CI = TRUE PRINT_REPORTS = FALSE\n", "  PRINT_CI = TRUE\n")
chk = [ll("LOGLIKELIHOOD.1.1", num(ref[("A", "loglik")]))]
for n in ("a", "b1", "b"):
    chk.append(rel(n + ".1.1", num(ref[("A", n, "est")]), "1.0E-4"))
    chk.append(rel(n + ".SE.1.1", num(ref[("A", n, "se")]), "1.0E-3"))
    chk.append(rel(n + ".LCI.1.1", num(ref[("A", n, "lci")]), "1.0E-4"))
    chk.append(rel(n + ".UCI.1.1", num(ref[("A", n, "uci")]), "1.0E-4"))
chk += [rel("a.1.2", num(ref[("A1", "a")]), "1.0E-4"), rel("b.1.2", num(ref[("A1", "shape")]), "1.0E-4"),
        ll("LOGLIKELIHOOD.1.2", num(ref[("A1", "loglik")])),
        rel("a.1.3", num(ref[("A0", "a")]), "1.0E-4"), rel("b1.1.3", num(ref[("A0", "b1")]), "1.0E-4"),
        ll("LOGLIKELIHOOD.1.3", num(ref[("A0", "loglik")]))]
cases_a = (p, chk)
case("censored Weibull with a covariate on the scale: estimates, errors, limits, reduced runs",
     "weibreg.txt", cases_a[0], cases_a[1])

# A again in proportional-hazards form: a HAZARD covariate, a ( ) group in
# WITH and a chain of methods.
p = HEAD % "weibreg.txt" + """  METHOD1 = 'SIMPLEX' METHOD2 = 'DIRECT' MAXITER1 = 50
  DATA t FIELD 1 d FIELD 2 x FIELD 3 END
  MODEL DATA PDF WEIBULL(t, IF d > 0.5 THEN t ELSE INFINITY END)
    PARAM a LOW = 0.1 HIGH = 20.0 START = 1.0 END
    PARAM b LOW = 0.1 HIGH = 10.0 START = 1.0 END HAZARD COVAR x PARAM h LOW = -5.0 HIGH = 5.0 START = 0.0 END END END
  RUN WITH a b (h) END
"""
chk = [rel("a.1.1", num(ref[("A", "a", "est")]), "1.0E-4"), rel("b.1.1", num(ref[("A", "b", "est")]), "1.0E-4"),
       rel("h.1.1", num(ref[("A", "h", "est")]), "1.0E-4"), ll("LOGLIKELIHOOD.1.1", num(ref[("A", "loglik")])),
       rel("a.1.2", num(ref[("A1", "a")]), "1.0E-4"), rel("b.1.2", num(ref[("A1", "shape")]), "1.0E-4"),
       ll("LOGLIKELIHOOD.1.2", num(ref[("A1", "loglik")])),
       "  WRITELN(f, 'CONVERGE_FLAG.1.1 ', CONVERGE_FLAG.1.1 = 5)\n"]
case("Weibull with a HAZARD covariate, WITH a b (h), METHOD1 SIMPLEX then METHOD2 DIRECT", "weibreg.txt", p, chk)

# B: exponential, grouped times with a FREQ column, read by PDATA.
p = HEAD % "expfreq.txt" + """  PRINT_CI = TRUE METHOD = 'SIMPLEX'
  DATA t FIELD 1 d FIELD 2 FREQ FIELD 3 END
  MODEL PDATA PDF EXPONENTIAL(t, IF d > 0.5 THEN t ELSE INFINITY END)
    PARAM a LOW = 0.01 HIGH = 10.0 START = 2.0 END END END
  RUN FULL END
"""
chk = ["  WRITELN(f, 'TOTAL_OBS ', TOTAL_OBS = 400)\n", ll("LOGLIKELIHOOD.1.1", num(ref[("B", "loglik")])),
       rel("a.1.1", num(ref[("B", "a", "est")]), "1.0E-4"), rel("a.SE.1.1", num(ref[("B", "a", "se")]), "1.0E-3"),
       rel("a.LCI.1.1", num(ref[("B", "a", "lci")]), "1.0E-4"), rel("a.UCI.1.1", num(ref[("B", "a", "uci")]), "1.0E-4")]
case("exponential with a FREQ column under PDATA", "expfreq.txt", p, chk)

# C: normal regression through ADD covariates.
p = HEAD % "normreg.txt" + """  PRINT_CI = TRUE
  DATA y FIELD 1 x1 FIELD 2 x2 FIELD 3 END
  MODEL DATA PDF NORMAL(y)
    PARAM b0 FORM = ADD LOW = -50.0 HIGH = 50.0 START = 0.0
      COVAR x1 PARAM b1 LOW = -50.0 HIGH = 50.0 START = 0.0 END
      COVAR x2 PARAM b2 LOW = -50.0 HIGH = 50.0 START = 0.0 END END
    PARAM s LOW = 0.01 HIGH = 50.0 START = 1.0 END END END
  RUN FULL END
"""
chk = [ll("LOGLIKELIHOOD.1.1", num(ref[("C", "loglik")]))]
for n in ("b0", "b1", "b2", "s"):
    for k, tol in (("est", "1.0E-4"), ("se", "1.0E-3"), ("lci", "1.0E-4"), ("uci", "1.0E-4")):
        sym = {"est": n + ".1.1", "se": n + ".SE.1.1", "lci": n + ".LCI.1.1", "uci": n + ".UCI.1.1"}[k]
        chk.append(rel(sym, num(ref[("C", n, k)]), tol))
case("normal regression through COVAR terms of an ADD parameter", "normreg.txt", p, chk)

# D: logistic regression (BERNOULLITRIAL with a LOGISTIC parameter).
p = HEAD % "logit.txt" + """  PRINT_CI = TRUE ALT_LOGISTIC = TRUE
  DATA y FIELD 1 x FIELD 2 END
  MODEL DATA PDF BERNOULLITRIAL(y) PARAM b0 FORM = LOGISTIC LOW = -5.0 HIGH = 5.0 START = 0.0
    COVAR x PARAM b1 LOW = -5.0 HIGH = 5.0 START = 0.0 END END END END
  RUN FULL END
"""
chk = [ll("LOGLIKELIHOOD.1.1", num(ref[("D", "loglik")]))]
for n in ("b0", "b1"):
    for k, tol in (("est", "1.0E-4"), ("se", "1.0E-3"), ("lci", "1.0E-4"), ("uci", "1.0E-4")):
        sym = {"est": n + ".1.1", "se": n + ".SE.1.1", "lci": n + ".LCI.1.1", "uci": n + ".UCI.1.1"}[k]
        chk.append(rel(sym, num(ref[("D", n, k)]), tol))
case("logistic regression by BERNOULLITRIAL", "logit.txt", p, chk)

# E: Poisson counts with a LOGLIN covariate, by conjugate gradients.
p = HEAD % "poisson.txt" + """  PRINT_CI = TRUE METHOD = 'CGRADIENT1'
  DATA y FIELD 1 x FIELD 2 END
  MODEL DATA PDF POISSON(y) PARAM p LOW = 0.01 HIGH = 50.0 START = 1.0
    COVAR x PARAM b1 LOW = -5.0 HIGH = 5.0 START = 0.0 END END END END
  RUN FULL END
"""
chk = [ll("LOGLIKELIHOOD.1.1", num(ref[("E", "loglik")]))]
for n in ("p", "b1"):
    for k, tol in (("est", "1.0E-4"), ("se", "1.0E-3"), ("lci", "1.0E-4"), ("uci", "1.0E-4")):
        sym = {"est": n + ".1.1", "se": n + ".SE.1.1", "lci": n + ".LCI.1.1", "uci": n + ".UCI.1.1"}[k]
        chk.append(rel(sym, num(ref[("E", n, k)]), tol))
case("Poisson counts with a covariate by CGRADIENT1", "poisson.txt", p, chk)

# Lognormal with interval-censored and left-truncated rows (reference of fits.csv).
p = HEAD % "lognormal.txt" + """  DATA lo FIELD 1 hi FIELD 2 entry FIELD 3 END
  MODEL PDATA PDF LOGNORMAL(lo, hi, entry)
    PARAM m LOW = -5.0 HIGH = 5.0 START = 0.0 END PARAM s LOW = 0.05 HIGH = 5.0 START = 1.0 END END END
  RUN FULL END
"""
chk = [rel("m.1.1", num(lnref["m"]), "1.0E-4"), rel("s.1.1", num(lnref["s"]), "1.0E-4"),
       ll("LOGLIKELIHOOD.1.1", num(lnref["loglik"]))]
case("lognormal, interval censoring and left truncation, by PDATA", "lognormal.txt", p, chk)

# (written once, at the end)
# Selection over the four regressions of C (WITH b0 (b1 b2) s: all free,
# then b1 held, then b2, then both); criteria, sample size and deltas from
# the "C sel" lines of accept_ref.out, rounded to the report's 2 decimals.
import re as _re
def esc(t):
    return _re.sub(r'([.^$*+?()\[\]{}|\\#])', r'\\\1', t)
sel = [l.split() for l in open("accept_ref.out") if l.startswith("C sel")]
# the report's run order: full, without x1 (y ~ x2), without x2 (y ~ x1), neither
order = [sel[0], sel[2], sel[1], sel[3]]
params = ["1 2 3 4", "1 3 4", "1 2 4", "1 4"]
def table(name, col):
    vals = [float(r[col]) for r in order]
    best = min(vals)
    lines = ["", name + " model selection"]
    if name != "AIC":
        lines.append("IC Sample size is 250.0")
    lines.append("Best model is number 1 with %s = %.2f" % (name, best))
    lines.append("Model        LL        %4s    Delta  PR(M) Odds ratio   Params" % name)
    for i, r in enumerate(order):
        ll_ = float(r[5])
        lines.append("%3d %11.2f %11.2f %8.2f %6.3f " % (i + 1, ll_, vals[i], vals[i] - best,
                     1.0 if i == 0 else 0.0) + "\x00" + (" *" if i == 0 else "  ") + " " + params[i])
    out = []
    for l in lines:
        if "\x00" in l:
            a, b = l.split("\x00")
            odds = "      1.00" if b.startswith(" *") else " *[0-9.E+]+"
            out.append(esc(a) + odds + esc(b))
        else:
            out.append(esc(l))
    out += ["", "Bayesian Model Average estimates",
            esc("Param       Param Best model   Best model   BMA          BMA          Number"),
            esc("   #         name estimate     SE           estimate     SE           averaged")]
    for j, (n, c, est) in enumerate((("b0", 4, "1.09933"), ("b1", 2, "1.99245"), ("b2", 2, "-0.5374"), ("s", 4, "0.81743"))):
        out.append("%4d %12s %s[0-9]* +[0-9.]+ +%s[0-9]* +[0-9.]+ +%d" % (j + 1, n, esc(est), esc(est), c))
    return "\n".join(out) + "\n"

p = ("ZAV\n  DATAFILE('normreg.txt')\n" + QUIET.replace("PRINT_BASIC = FALSE", "PRINT_SE = FALSE PRINT_BASIC = FALSE") +
     """  AIC_SELECT = TRUE AICC_SELECT = TRUE BIC_SELECT = TRUE EPSILON = 1.0E-10
  DATA y FIELD 1 x1 FIELD 2 x2 FIELD 3 END
  MODEL DATA PDF NORMAL(y)
    PARAM b0 FORM = ADD LOW = -50.0 HIGH = 50.0 START = 0.0
      COVAR x1 PARAM b1 LOW = -50.0 HIGH = 50.0 START = 0.0 END
      COVAR x2 PARAM b2 LOW = -50.0 HIGH = 50.0 START = 0.0 END END
    PARAM s LOW = 0.01 HIGH = 50.0 START = 1.0 END END END
  RUN WITH b0 (b1 b2) s END
""")
body = "=== AIC, AICC and BIC selection over a WITH group of regressions\n$ -q prog.zav\n<<< normreg.txt\n"
body += data("normreg.txt") + "<<< prog.zav\n" + p + "END\n>>>~ stdout\n"
body += table("AIC", 7) + table("AICC", 9) + table("BIC", 11)
cases.append(body)

# E again with its rows grouped by a LEVELDELTA key (five rows a group), the
# group's likelihood the product of its rows: the same fit as E.
pg = "".join(l.rstrip("\n") + " %d\n" % (i // 5 + 1) for i, l in enumerate(open("poisson.txt")))
open("pgroup.txt", "w").write(pg)
p = HEAD % "pgroup.txt" + """  DATA y FIELD 1 x FIELD 2 id FIELD 3 END
  MODEL DATA LEVELDELTA id THEN FORM = PROD PDF POISSON(y) PARAM p LOW = 0.01 HIGH = 50.0 START = 1.0
    COVAR x PARAM b1 LOW = -5.0 HIGH = 5.0 START = 0.0 END END END END END
  RUN FULL END
"""
chk = [ll("LOGLIKELIHOOD.1.1", num(ref[("E", "loglik")]))]
for n in ("p", "b1"):
    chk.append(rel(n + ".1.1", num(ref[("E", n, "est")]), "1.0E-4"))
    chk.append(rel(n + ".SE.1.1", num(ref[("E", n, "se")]), "1.0E-3"))
case("Poisson counts in LEVELDELTA groups of five rows", "pgroup.txt", p, chk)

# C with the default error method (per-row forward differences).
p = (HEAD % "normreg.txt").replace(" INFO_METHOD1 = FALSE INFO_METHOD2 = TRUE", "") + """  DATA y FIELD 1 x1 FIELD 2 x2 FIELD 3 END
  MODEL DATA PDF NORMAL(y)
    PARAM b0 FORM = ADD LOW = -50.0 HIGH = 50.0 START = 0.0
      COVAR x1 PARAM b1 LOW = -50.0 HIGH = 50.0 START = 0.0 END
      COVAR x2 PARAM b2 LOW = -50.0 HIGH = 50.0 START = 0.0 END END
    PARAM s LOW = 0.01 HIGH = 50.0 START = 1.0 END END END
  RUN FULL END
"""
chk = [rel(n + ".SE.1.1", num(ref[("C", n, "fse")]), "1.0E-3") for n in ("b0", "b1", "b2", "s")]
case("normal regression, default errors from per-row score differences", "normreg.txt", p, chk)

with open("../../programs/accept/fits.case", "w") as out:
    out.write("# Acceptance fits against R (tests/reference/accept/accept_ref.R and its\n"
              "# output accept_ref.out; this file is written by make_cases.py there).\n"
              "# Each program writes one line per check into checks.txt: the result\n"
              "# symbol and whether it lies within the tolerance of the R value.\n")
    out.write("".join(cases))
