// The rows of the fits bench/fit_table.sh times, one family each: the data
// of each fit drawn here (a fixed-seed generator, the same draws on every
// build), evaluated through DATA at the coefficients the data were drawn
// with (where a fit ends), beside a hand loop of the same log-likelihood
// in log form: a scalar C++ loop over the same rows with the data-only
// terms (ln t, ln y!) computed once before it. Three rounds in turns, the
// fastest of each side; the heap allocations per row of the timed
// evaluations (must read 0).
//
//   bench_fit_rows              one line per fit: name, ns/row, the hand
//                               loop's, the ratio
//   bench_fit_rows NAME...      those fits alone (a profile of one);
//                               FIT_ROWS=N in the environment draws N rows
//                               where 100,000 are the rule
//   bench_fit_rows --write DIR  writes each fit's data file to DIR
//                               (fit_<name>.txt, 100,000 rows; the 1,000,000
//                               row files fit_<name>1m.txt for the fits the
//                               table runs at that size) and ends
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "estimate/estimate.h"
#include "estimate/likelihood.h"
#include "front/init_zav.h"
#include "front/parse.h"
#include "front/parse_data.h"
#include "front/symbolt.h"
#include "interp/datalib.h"
#include "interp/files.h"
#include "interp/funct.h"
#include "numeric/mathlib.h"
#include "tests/support/front_setup.h"
#include "tests/support/likelihood_nodes.h"

#include "bench/bench_support.h"

namespace {

// The hand loop's sum is stored here. A volatile store must really happen, so the compiler cannot
// drop the timed hand loop as unused work.
volatile double sink;

// splitmix64: a fixed-seed generator whose draws are the same on every build.
uint64_t state = 20261217;
// Each call advances the shared state, so the data depend on how many draws came before. Callers
// that need a repeatable file reset state first.
double uniform01() {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  // The shift leaves 53 bits, as many as a double holds. The added half keeps zero out: z = 0
  // gives 0.5 / 2^53, so the logarithms taken of a draw stay finite.
  return (double(z >> 11) + 0.5) / 9007199254740992.0;
}
// The Box-Muller transform, cosine branch alone: two uniforms go into one normal and the sine
// partner is not kept.
double normal01() { return std::sqrt(-2.0 * std::log(uniform01())) * std::cos(6.283185307179586 * uniform01()); }
// Marsaglia and Tsang's gamma draw of shape k >= 1, rate 1.
double gamma01(double k) {
  // For k = 2, d is 5/3 and c is 1/sqrt(15), about 0.258.
  const double d = k - 1.0 / 3.0, c = 1.0 / std::sqrt(9.0 * d);
  for (;;) {
    double x = normal01(), v = 1.0 + c * x;
    // The cube must be positive, because log(v) is taken below. With k = 2 this rejects normals at
    // or below about -3.87.
    if (v <= 0.0) continue;
    v = v * v * v;
    if (std::log(uniform01()) < 0.5 * x * x + d - d * v + d * std::log(v)) return d * v;
  }
}
// p is the probability of k and s the sum up to k. With mu = 1 and u = 0.5, s starts at 0.368,
// grows to 0.736 at k = 1, and 1 is returned. The cap of 1000 ends the loop if rounding leaves s
// just below u.
int poisson(double mu) {  // by inversion: small means
  int k = 0;
  double p = std::exp(-mu), s = p, u = uniform01();
  while (u > s && k < 1000) p *= mu / ++k, s += p;
  return k;
}
// Six significant digits, with the plus of an exponent dropped: 1234567 becomes 1.23457e06, while
// 1e-05 keeps its minus. The rounding does not disturb the comparison in main, since both sides
// work on the values read back from the text.
std::string num(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.6g", v);
  std::string r;  // the reader takes exponents without a sign
  for (const char* q = b; *q; q++)
    if (!(*q == '+' && q > b && q[-1] == 'e')) r += *q;
  return r;
}

// A fit: its name, its columns, a row of its data, the row expression at
// its coefficients, and the hand loop over its columns.
struct column_set {
  // The fit's columns in the order of cols, then one slot for the data-only term. The widest fit
  // has six columns, so slot 6 is the highest used; slots not filled stay null.
  const double* c[8];
};
// draw must return its fields in the order of cols, and hand indexes its columns by that same
// order. The coefficients are written separately into draw, row and hand, so a change to one must
// be made in all three or main reports that the values differ.
struct fit {
  const char* name;
  bool million;              // the table runs it at 1,000,000 rows too
  std::vector<const char*> cols;
  std::function<std::vector<double>()> draw;  // one row's fields
  std::function<FUNC_PTR()> row;
  std::function<double(const column_set&, int)> hand;
};

// A parameter symbol of its own for each call (the fits share names).
SYM_PTR real(const char* name, double v) {
  // The number makes the names differ even when two parameters are both called "a": the first call
  // with "a" names its symbol fr1_a.
  static int serial = 0;
  return bench_real((std::string("fr") + std::to_string(++serial) + "_" + name).c_str(), v);
}
// Every call overwrites the same scratch program, including the DATA statement main put there, so
// the data must have been read before a row expression is built.
FUNC_PTR parse(const std::string& text) { return bench_parse("/tmp/zav_bench_fit_rows.zav", text); }
FUNC_PTR P(SYM_PTR p) { return zav_test::param_node(p, FORM_REAL, {}, "fitrows"); }
// Pairs each covariate expression with its own coefficient, around the base parameter p. The scale
// of p depends on the form: the fits pass e^1 with FORM_LOGLIN for an intercept of 1, but the
// intercept itself with FORM_ADD and FORM_LOGISTIC.
FUNC_PTR cov(SYM_PTR p, int form, const std::vector<std::pair<const char*, double>>& c) {
  std::vector<std::pair<FUNC_PTR, FUNC_PTR>> pairs;
  for (auto& [x, b] : c) pairs.push_back({parse(x), P(real((std::string("b_") + x).c_str(), b))});
  return zav_test::param_node(p, form, pairs, "fitrows");
}
// The upper end of the observed interval. An event has t here too and counts by its density; a
// censored row has INFINITY and counts by the probability of surviving past t.
FUNC_PTR censored(const char* t, const char* d) {
  return parse(std::string("IF ") + d + " > 0.5 THEN " + t + " ELSE INFINITY END");
}
constexpr double LN_SQRT_2PI = 0.918938533204672741780329736406;

// The three covariates of the survival fits: x1 normal, x2 0/1, x3 uniform.
std::vector<double> covariates3() {
  // One declaration's variables are initialised left to right, so the normal takes its two
  // uniforms before x2 and x3 take theirs. Reordering them changes the data.
  const double x1 = normal01(), x2 = uniform01() < 0.5 ? 1.0 : 0.0, x3 = uniform01();
  return {x1, x2, x3};
}
// A lifetime t of a law with linear predictor eta, censored at uniform(0, C).
std::vector<double> censored_row(double t, double c, const std::vector<double>& x) {
  // c is the censoring time already drawn. t = 3 and c = 5 give 3.00001 and 1; t = 7 and c = 5
  // give 5.00001 and 0. The small shift keeps the time above zero, as main takes its logarithm.
  std::vector<double> r = {std::min(t, c) + 1e-5, t <= c ? 1.0 : 0.0};
  r.insert(r.end(), x.begin(), x.end());
  return r;
}
// Shared by the draws, the row expressions and the hand loops of the fits that use covariates3.
// The logistic and normal fits carry their own arrays.
const double B1 = 0.3, B2 = -0.5, B3 = 0.8;
double eta3(const std::vector<double>& x) { return B1 * x[0] + B2 * x[1] + B3 * x[2]; }

// Nothing is drawn or parsed here; that waits until the lambdas are called, which lets --write run
// without starting the front end. The lambdas outlive this function, so they capture c3, L and N
// by value; a reference would dangle.
std::vector<fit> fits() {
  std::vector<fit> f;
  // The hand loops of the survival fits rely on this order: t in slot 0, d in 1, the covariates in
  // 2 to 4, and ln t added by main in 5.
  const std::vector<const char*> surv = {"t", "d", "x1", "x2", "x3"};
  const std::vector<std::pair<const char*, double>> c3 = {{"x1", B1}, {"x2", B2}, {"x3", B3}};
  // Weibull AFT: ln scale 1 + eta, shape 1.5.
  f.push_back({"weibull", true, surv,
               [] {
                 auto x = covariates3();
                 // Inverts the survival function exp(-(t/a)^1.5) at a uniform draw. A draw of e^-1
                 // gives t equal to the scale a.
                 const double t = std::exp(1.0 + eta3(x)) * std::pow(-std::log(uniform01()), 1 / 1.5);
                 return censored_row(t, 9.0 * uniform01(), x);
               },
               [c3] {
                 return zav_test::pdf_node(DF_WEIBULL, {parse("t"), censored("t", "d")},
                                           {cov(real("a", std::exp(1.0)), FORM_LOGLIN, c3), P(real("b", 1.5))});
               },
               [](const column_set& c, int n) {
                 double ll = 0;
                 const double B = 1.5, lB = std::log(B);
                 for (int i = 0; i < n; i++) {
                   const double eta = 1.0 + B1 * c.c[2][i] + B2 * c.c[3][i] + B3 * c.c[4][i];
                   // u is ln(t / scale), so z is (t / scale)^B, the cumulative hazard. Working
                   // from the stored ln t costs one exp per row and no pow.
                   const double u = c.c[5][i] - eta, z = std::exp(B * u);
                   // At t equal to the scale, u = 0 and z = 1: an event adds ln 1.5 - eta - 1 and
                   // a censored row adds -1.
                   ll += c.c[1][i] > 0.5 ? lB - eta + (B - 1) * u - z : -z;
                 }
                 return ll;
               }});
  // Lognormal AFT: ln t normal (1 + eta, 0.8).
  f.push_back({"lognormal", true, surv,
               [] {
                 auto x = covariates3();
                 return censored_row(std::exp(1.0 + eta3(x) + 0.8 * normal01()), 9.0 * uniform01(), x);
               },
               [c3] {
                 // The intercept goes in as 1.0, not e^1, because the covariates add directly to
                 // the mean of ln t.
                 return zav_test::pdf_node(DF_LOGNORMAL, {parse("t"), censored("t", "d")},
                                           {cov(real("a", 1.0), FORM_ADD, c3), P(real("b", 0.8))});
               },
               [](const column_set& c, int n) {
                 double ll = 0;
                 const double s = 0.8, ls = std::log(s);
                 for (int i = 0; i < n; i++) {
                   const double eta = 1.0 + B1 * c.c[2][i] + B2 * c.c[3][i] + B3 * c.c[4][i];
                   // An event's density is that of t rather than of ln t, hence the extra -ln t
                   // from slot 5. A censored row takes the upper normal tail through erfc, which
                   // stays accurate where 1 minus the distribution function would cancel; z = 0
                   // gives ln 0.5.
                   const double z = (c.c[5][i] - eta) / s;
                   ll += c.c[1][i] > 0.5 ? -0.5 * z * z - ls - LN_SQRT_2PI - c.c[5][i]
                                         : std::log(0.5 * std::erfc(z / std::sqrt(2.0)));
                 }
                 return ll;
               }});
  // Log-logistic AFT: ln t logistic (1 + eta, 0.5), the law's location held at 0.
  f.push_back({"loglogistic", false, surv,
               [] {
                 auto x = covariates3();
                 // The draw is kept in a variable because the logistic quantile ln(u / (1 - u))
                 // needs the same value twice. u = 0.5 gives 0, the median.
                 const double u = uniform01();
                 return censored_row(std::exp(1.0 + eta3(x) + 0.5 * std::log(u / (1 - u))), 9.0 * uniform01(), x);
               },
               [c3] {
                 // The shape 2.0 is the reciprocal of the 0.5 that spreads ln t in the draw; the
                 // two must change together.
                 return zav_test::pdf_node(DF_LNLOGISTIC, {parse("t"), censored("t", "d")},
                                           {P(real("a0", 0.0)), cov(real("a", std::exp(1.0)), FORM_LOGLIN, c3),
                                            P(real("b", 2.0))});
               },
               [](const column_set& c, int n) {
                 double ll = 0;
                 const double C = 2.0, lC = std::log(C);
                 for (int i = 0; i < n; i++) {
                   const double eta = 1.0 + B1 * c.c[2][i] + B2 * c.c[3][i] + B3 * c.c[4][i];
                   // e^L is (t / scale)^C and sp is minus the log survival. At t equal to the
                   // scale, L = 0 and sp = ln 2, so a censored row adds ln 0.5.
                   const double L = C * (c.c[5][i] - eta), sp = std::log1p(std::exp(L));
                   ll += c.c[1][i] > 0.5 ? lC - c.c[5][i] + L - 2 * sp : -sp;
                 }
                 return ll;
               }});
  // Exponential: rate e^-(0.5 + eta).
  // The same Weibull with an interaction: x3 through x1 * x3, a covariate
  // the kernel forms from the columns once per data set.
  f.push_back({"weibull_x1x3", false, surv,
               [] {
                 auto x = covariates3();
                 // B3 multiplies the product here, so eta3 does not fit. x3 is still written as a
                 // column, since the row expression forms the product from it.
                 const double eta = B1 * x[0] + B2 * x[1] + B3 * x[0] * x[2];
                 const double t = std::exp(1.0 + eta) * std::pow(-std::log(uniform01()), 1 / 1.5);
                 return censored_row(t, 9.0 * uniform01(), x);
               },
               [] {
                 // The pairs are built by hand because cov makes a symbol name out of the
                 // covariate text, and "x1 * x3" is not a plain name.
                 std::vector<std::pair<FUNC_PTR, FUNC_PTR>> pairs = {
                     {parse("x1"), P(real("b_x1", B1))}, {parse("x2"), P(real("b_x2", B2))},
                     {parse("x1 * x3"), P(real("b_x13", B3))}};
                 return zav_test::pdf_node(DF_WEIBULL, {parse("t"), censored("t", "d")},
                                           {zav_test::param_node(real("a", std::exp(1.0)), FORM_LOGLIN, pairs, "fitrows"),
                                            P(real("b", 1.5))});
               },
               [](const column_set& c, int n) {
                 double ll = 0;
                 const double B = 1.5, lB = std::log(B);
                 for (int i = 0; i < n; i++) {
                   const double eta = 1.0 + B1 * c.c[2][i] + B2 * c.c[3][i] + B3 * (c.c[2][i] * c.c[4][i]);
                   const double u = c.c[5][i] - eta, z = std::exp(B * u);
                   ll += c.c[1][i] > 0.5 ? lB - eta + (B - 1) * u - z : -z;
                 }
                 return ll;
               }});
  // The exponential fit, with rate e^-(0.5 + eta).
  f.push_back({"exponential", false, surv,
               [] {
                 auto x = covariates3();
                 // A unit exponential times the mean e^(0.5 + eta). The law's parameter is the
                 // rate, so the row expression and the hand loop carry the intercept and slopes
                 // with opposite signs.
                 return censored_row(-std::log(uniform01()) * std::exp(0.5 + eta3(x)), 6.0 * uniform01(), x);
               },
               [] {
                 return zav_test::pdf_node(DF_EXPO, {parse("t"), censored("t", "d")},
                                           {cov(real("a", std::exp(-0.5)), FORM_LOGLIN,
                                                {{"x1", -B1}, {"x2", -B2}, {"x3", -B3}})});
               },
               [](const column_set& c, int n) {
                 double ll = 0;
                 for (int i = 0; i < n; i++) {
                   const double eta = -0.5 - B1 * c.c[2][i] - B2 * c.c[3][i] - B3 * c.c[4][i];
                   // Rate times time, the cumulative hazard. This loop needs t itself from slot 0
                   // and leaves the ln t in slot 5 unread.
                   const double at = std::exp(eta) * c.c[0][i];
                   ll += c.c[1][i] > 0.5 ? eta - at : -at;
                 }
                 return ll;
               }});
  // Logistic regression, five covariates.
  const double L[6] = {-0.4, 0.5, -0.7, 0.3, 0.9, -0.2};
  f.push_back({"logistic", true, {"y", "x1", "x2", "x3", "x4", "x5"},
               [L] {
                 std::vector<double> r(6);
                 double eta = L[0];
                 // Covariate 2 is 0 or 1 and the others are normal. The comma runs the draw before
                 // eta reads it, and both belong to the loop body.
                 for (int j = 1; j <= 5; j++) r[size_t(j)] = j == 2 ? (uniform01() < 0.5 ? 1.0 : 0.0) : normal01(),
                                              eta += L[j] * r[size_t(j)];
                 r[0] = uniform01() < 1 / (1 + std::exp(-eta)) ? 1.0 : 0.0;
                 return r;
               },
               [L] {
                 return zav_test::pdf_node(
                     DF_BERNOULLITRIAL, {parse("y")},
                     {cov(real("a", L[0]), FORM_LOGISTIC,
                          {{"x1", L[1]}, {"x2", L[2]}, {"x3", L[3]}, {"x4", L[4]}, {"x5", L[5]}})});
               },
               [L](const column_set& c, int n) {
                 double ll = 0;
                 for (int i = 0; i < n; i++) {
                   double eta = L[0];
                   for (int j = 1; j <= 5; j++) eta += L[j] * c.c[j][i];
                   // Covers both outcomes without a branch: y = 1 leaves eta - ln(1 + e^eta), y =
                   // 0 leaves -ln(1 + e^eta). At eta = 0 either one is -ln 2.
                   ll += c.c[0][i] * eta - std::log1p(std::exp(eta));
                 }
                 return ll;
               }});
  // Poisson regression, three covariates and an exposure's offset.
  f.push_back({"poisson", false, {"y", "x1", "x2", "x3", "lexp"},
               [] {
                 auto x = covariates3();
                 // The exposure lies between 0.5 and 1.5. Its logarithm is stored as a column and
                 // enters the predictor with a coefficient of 1.
                 const double le = std::log(0.5 + uniform01());
                 std::vector<double> r = {double(poisson(std::exp(0.2 + eta3(x) + le)))};
                 r.insert(r.end(), x.begin(), x.end());
                 r.push_back(le);
                 return r;
               },
               [c3] {
                 // A copy, because the captured c3 is const inside this lambda. The offset is
                 // passed as an ordinary covariate whose coefficient is 1.0.
                 auto c = c3;
                 c.push_back({"lexp", 1.0});
                 return zav_test::pdf_node(DF_POISSON, {parse("y")}, {cov(real("a", std::exp(0.2)), FORM_LOGLIN, c)});
               },
               [](const column_set& c, int n) {
                 double ll = 0;
                 for (int i = 0; i < n; i++) {
                   const double eta = 0.2 + B1 * c.c[1][i] + B2 * c.c[2][i] + B3 * c.c[3][i] + c.c[4][i];
                   // Slot 5 holds ln y!, so a row with y = 0 adds just -e^eta.
                   ll += c.c[0][i] * eta - std::exp(eta) - c.c[5][i];
                 }
                 return ll;
               }});
  // Gamma GLM, log link: mean e^(1 + eta), shape 2 (rate shape / mean).
  f.push_back({"gamma", false, {"y", "x1", "x2", "x3"},
               [] {
                 auto x = covariates3();
                 // gamma01(2.0) has mean 2, so halving it gives mean 1 before the scaling by e^(1
                 // + eta).
                 std::vector<double> r = {gamma01(2.0) / 2.0 * std::exp(1.0 + eta3(x))};
                 r.insert(r.end(), x.begin(), x.end());
                 return r;
               },
               [] {
                 return zav_test::pdf_node(DF_GAMMA, {parse("y")},
                                           {cov(real("a", 2.0 * std::exp(-1.0)), FORM_LOGLIN,
                                                {{"x1", -B1}, {"x2", -B2}, {"x3", -B3}}),
                                            P(real("b", 2.0))});
               },
               [](const column_set& c, int n) {
                 double ll = 0;
                 const double k = 2.0, lg = std::lgamma(k), lk = std::log(k);
                 for (int i = 0; i < n; i++) {
                   // The log of the rate, ln(2 / mean). The mean's intercept and slopes are
                   // therefore subtracted, matching the negated coefficients of the row
                   // expression.
                   const double lr = lk - 1.0 - B1 * c.c[1][i] - B2 * c.c[2][i] - B3 * c.c[3][i];
                   ll += k * lr + (k - 1) * c.c[4][i] - std::exp(lr) * c.c[0][i] - lg;
                 }
                 return ll;
               }});
  // Normal linear model, four covariates.
  const double N[5] = {2.0, 0.5, -1.0, 0.25, 1.5};
  f.push_back({"normal", false, {"y", "x1", "x2", "x3", "x4"},
               [N] {
                 std::vector<double> r(5);
                 double mu = N[0];
                 // The comma orders the two steps: the covariate is drawn, then added to the mean
                 // with its coefficient.
                 for (int j = 1; j <= 4; j++) r[size_t(j)] = normal01(), mu += N[j] * r[size_t(j)];
                 r[0] = mu + 1.3 * normal01();
                 return r;
               },
               [N] {
                 return zav_test::pdf_node(DF_NORMAL, {parse("y")},
                                           {cov(real("a", N[0]), FORM_ADD, {{"x1", N[1]}, {"x2", N[2]}, {"x3", N[3]}, {"x4", N[4]}}),
                                            P(real("b", 1.3))});
               },
               [N](const column_set& c, int n) {
                 double ll = 0;
                 const double s = 1.3, ls = std::log(s);
                 for (int i = 0; i < n; i++) {
                   const double mu = N[0] + N[1] * c.c[1][i] + N[2] * c.c[2][i] + N[3] * c.c[3][i] + N[4] * c.c[4][i];
                   const double z = (c.c[0][i] - mu) / s;
                   ll += -0.5 * z * z - ls - LN_SQRT_2PI;
                 }
                 return ll;
               }});
  // Generalised gamma AFT: scale e^(1 + eta), shape 2, power 1.5; exact times.
  f.push_back({"gengamma", false, {"y", "x1", "x2", "x3"},
               [] {
                 auto x = covariates3();
                 // Raising a gamma variate to 1 / 1.5 and scaling it makes (y / scale)^1.5 gamma
                 // distributed with shape 2, which is the law the row expression states.
                 std::vector<double> r = {std::exp(1.0 + eta3(x)) * std::pow(gamma01(2.0), 1 / 1.5)};
                 r.insert(r.end(), x.begin(), x.end());
                 return r;
               },
               [c3] {
                 return zav_test::pdf_node(DF_GENGAMMA, {parse("y")},
                                           {P(real("a", 2.0)), cov(real("b", std::exp(1.0)), FORM_LOGLIN, c3),
                                            P(real("c", 1.5))});
               },
               [](const column_set& c, int n) {
                 double ll = 0;
                 const double A = 2.0, C = 1.5, k = std::log(C) - std::lgamma(A);
                 for (int i = 0; i < n; i++) {
                   const double lb = 1.0 + B1 * c.c[1][i] + B2 * c.c[2][i] + B3 * c.c[3][i];
                   const double u = c.c[4][i] - lb;
                   // The last term turns the density of ln y into that of y. At y equal to the
                   // scale, u = 0 and the row adds k - 1 - ln y.
                   ll += k + A * C * u - std::exp(C * u) - c.c[4][i];
                 }
                 return ll;
               }});
  // Gompertz proportional hazards: initial hazard 0.05 e^eta, slope 0.3,
  // right-censored.
  f.push_back({"gompertz", false, surv,
               [] {
                 auto x = covariates3();
                 const double a = 0.05 * std::exp(eta3(x)), b = 0.3;
                 // Solves exp(-(a/b)(e^(bt) - 1)) = u for t. With a = 0.05 and u = e^-1 this is
                 // ln(7) / 0.3, about 6.49.
                 return censored_row(std::log1p(-b / a * std::log(uniform01())) / b, 12.0 * uniform01(), x);
               },
               [c3] {
                 return zav_test::pdf_node(DF_GOMPERTZ, {parse("t"), censored("t", "d")},
                                           {cov(real("a", 0.05), FORM_LOGLIN, c3), P(real("b", 0.3))});
               },
               [](const column_set& c, int n) {
                 double ll = 0;
                 const double B = 0.3, la0 = std::log(0.05);
                 for (int i = 0; i < n; i++) {
                   const double la = la0 + B1 * c.c[2][i] + B2 * c.c[3][i] + B3 * c.c[4][i];
                   // ls is the log survival. expm1 keeps its digits for times near zero, where
                   // e^bt - 1 would cancel. An event adds the log hazard la + bt to it.
                   const double bt = B * c.c[0][i], ls = -std::exp(la) / B * std::expm1(bt);
                   ll += c.c[1][i] > 0.5 ? la + bt + ls : ls;
                 }
                 return ll;
               }});
  // Inverse Gaussian GLM, log link: mean e^(1 + eta) (the law's mean A B,
  // A over the covariates), shape 2.
  f.push_back({"invgauss", false, {"y", "x1", "x2", "x3"},
               [] {
                 auto x = covariates3();
                 const double mu = std::exp(1.0 + eta3(x)), lam = 2.0, v = normal01(), w = mu * v * v;
                 // The smaller root of a quadratic whose two roots multiply to mu squared. The
                 // next step keeps it with probability mu / (mu + y) and otherwise takes the other
                 // root, mu * mu / y. With v = 0 both are mu.
                 const double y = mu + mu * w / (2 * lam) - mu / (2 * lam) * std::sqrt(4 * lam * w + w * w);
                 std::vector<double> r = {uniform01() <= mu / (mu + y) ? y : mu * mu / y};
                 r.insert(r.end(), x.begin(), x.end());
                 return r;
               },
               [c3] {
                 return zav_test::pdf_node(DF_INVGAUSSIAN, {parse("y")},
                                           {cov(real("a", std::exp(1.0) / 2.0), FORM_LOGLIN, c3), P(real("b", 2.0))});
               },
               [](const column_set& c, int n) {
                 double ll = 0;
                 const double lam = 2.0, k = 0.5 * std::log(lam) - LN_SQRT_2PI;
                 for (int i = 0; i < n; i++) {
                   const double mu = std::exp(1.0 + B1 * c.c[1][i] + B2 * c.c[2][i] + B3 * c.c[3][i]);
                   const double y = c.c[0][i], d = y - mu;
                   // The squared term vanishes at y = mu. Slot 4 holds ln y, giving the y^-1.5
                   // factor of the density.
                   ll += k - 0.5 * lam * d * d / (mu * mu * y) - 1.5 * c.c[4][i];
                 }
                 return ll;
               }});
  // Binomial regression, 10 trials, LOGISTIC form.
  f.push_back({"binomial", false, {"y", "x1", "x2", "x3"},
               [] {
                 auto x = covariates3();
                 const double p = 1 / (1 + std::exp(-(-0.3 + eta3(x))));
                 double y = 0;
                 // Counts successes in ten separate trials, so a row takes ten uniforms here
                 // whatever the outcome.
                 for (int j = 0; j < 10; j++) y += uniform01() < p ? 1.0 : 0.0;
                 std::vector<double> r = {y};
                 r.insert(r.end(), x.begin(), x.end());
                 return r;
               },
               [c3] {
                 return zav_test::pdf_node(DF_BINOMIAL, {parse("y")},
                                           {cov(real("a", -0.3), FORM_LOGISTIC, c3), P(real("n", 10.0))});
               },
               [](const column_set& c, int n) {
                 double ll = 0;
                 for (int i = 0; i < n; i++) {
                   const double eta = -0.3 + B1 * c.c[1][i] + B2 * c.c[2][i] + B3 * c.c[3][i];
                   // Slot 4 holds the log of the binomial coefficient. With y = 0 that is 0 and
                   // the row adds -10 ln(1 + e^eta).
                   ll += c.c[4][i] + c.c[0][i] * eta - 10.0 * std::log1p(std::exp(eta));
                 }
                 return ll;
               }});
  // Negative binomial regression, 3 successes, LOGISTIC form for the
  // success probability: failures before the third success.
  f.push_back({"negbinomial", false, {"y", "x1", "x2", "x3"},
               [] {
                 auto x = covariates3();
                 const double p = 1 / (1 + std::exp(-(0.2 + eta3(x))));
                 double y = 0;
                 // The header has no step of its own: each draw adds either a success to s or a
                 // failure to y, and the third success ends the loop.
                 for (int s = 0; s < 3;) uniform01() < p ? void(s++) : void(y++);
                 std::vector<double> r = {y};
                 r.insert(r.end(), x.begin(), x.end());
                 return r;
               },
               [c3] {
                 return zav_test::pdf_node(DF_NEGBINOMIAL, {parse("y")},
                                           {cov(real("a", 0.2), FORM_LOGISTIC, c3), P(real("n", 3.0))});
               },
               [](const column_set& c, int n) {
                 double ll = 0;
                 for (int i = 0; i < n; i++) {
                   const double eta = 0.2 + B1 * c.c[1][i] + B2 * c.c[2][i] + B3 * c.c[3][i];
                   const double sp = std::log1p(std::exp(eta));  // ln(1 - P) = -sp, ln P = eta - sp
                   // Three successes at ln P and y failures at ln(1 - P), plus the log count of
                   // their orderings from slot 4. y = 0 leaves 3 ln P.
                   ll += c.c[4][i] + 3.0 * (eta - sp) - c.c[0][i] * sp;
                 }
                 return ll;
               }});
  return f;
}

// Draws from the current state, so the caller sets the seed first. The reserve is an estimate that
// saves regrowth; longer rows still fit.
std::string rows_text(const fit& f, int n) {
  std::string text;
  text.reserve(size_t(n) * 60);
  for (int i = 0; i < n; i++) {
    auto r = f.draw();
    for (size_t j = 0; j < r.size(); j++) text += (j ? " " : "") + num(r[j]);
    text += "\n";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fit> all = fits();
  // Write mode needs exactly two arguments. In other cases the arguments are taken as fit names,
  // and a name that matches no fit is ignored.
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
    for (const fit& f : all)
      for (int n : {100000, 1000000}) {
        if (n > 100000 && !f.million) continue;
        // Reseeding per file makes a file independent of those written before it. It also makes
        // the first 100,000 rows of a larger file equal the smaller file, and the same rows as the
        // timed run draws by default.
        state = 20261217;
        const std::string name = std::string(argv[2]) + "/fit_" + f.name + (n > 100000 ? "1m" : "") + ".txt";
        const std::string text = rows_text(f, n);
        FILE* o = std::fopen(name.c_str(), "wb");
        // The directory must already exist; the first file that cannot be opened ends the run with
        // status 1.
        if (o == nullptr) return 1;
        std::fwrite(text.data(), 1, text.size(), o);
        std::fclose(o);
      }
    return 0;
  }
  // The count must be positive, since the printed figures are divided by it.
  const int rows = std::getenv("FIT_ROWS") ? std::atoi(std::getenv("FIT_ROWS")) : 100000;
  for (const fit& f : all) {
    bool chosen = argc < 2;
    for (int a = 1; a < argc; a++) chosen |= std::strcmp(argv[a], f.name) == 0;
    if (!chosen) continue;
    // Each fit in a process of its own: the fits' columns share names.
    std::fflush(stdout);
    // Standard output is flushed just before, because a child inherits buffered text and would
    // print it a second time.
    const pid_t child = fork();
    if (child != 0) {
      int status = 0;
      // Waiting here keeps one fit running at a time: the timings do not compete, and the scratch
      // files, whose names are shared, are not overwritten by another child.
      if (child > 0) waitpid(child, &status, 0);
      continue;
    }
    zav_test::start_front_end();
    ACTIVATE(GLOBAL_TABLE);
    FILE_STUFF(FOUT, "/dev/null", FS_OPENWRITE, true);
    state = 20261217;
    ALT_LOGISTIC = true;  // the LOGISTIC form's P(y = 1) = 1/(1 + e^-eta), as R's
    std::string stmt = "DATA";
    // Columns count from 0 and fields from 1, so a survival fit begins "DATA t FIELD 1 d FIELD 2".
    for (size_t j = 0; j < f.cols.size(); j++) stmt += std::string(" ") + f.cols[j] + " FIELD " + std::to_string(j + 1);
    stmt += " END";
    // This comes before f.row(), which parses expressions that name the columns and reuses the
    // scratch program file.
    bench_read_data("/tmp/zav_bench_fit_rows.zav", "/tmp/zav_bench_fit_rows.txt", rows_text(f, rows), stmt);
    FUNC_PTR data = zav_test::data_node(f.row(), DATF_SUMLL, P_DATA);
    // The columns, and after them the data-only term of the hand loop: ln t
    // of a time, ln y! of a count, ln y of a gamma variate.
    column_set c{};
    for (size_t j = 0; j < f.cols.size(); j++)
      c.c[j] = static_cast<const double*>(GIVE_SYM_PTR(FIND_SYM_P(f.cols[j])));
    // Filled before the timing, so the hand loop does not pay for these terms. Fits without one,
    // such as normal and logistic, get zeros they never read. c keeps a pointer into this vector,
    // which must not be resized afterwards.
    std::vector<double> extra(rows);
    for (int i = 0; i < rows; i++)
      extra[size_t(i)] = std::strcmp(f.cols[0], "t") == 0 ? std::log(c.c[0][i])
                         : std::strcmp(f.name, "poisson") == 0 ? std::lgamma(c.c[0][i] + 1.0)
                         : std::strcmp(f.name, "gamma") == 0 || std::strcmp(f.name, "gengamma") == 0 ||
                                 std::strcmp(f.name, "invgauss") == 0
                             ? std::log(c.c[0][i])
                         : std::strcmp(f.name, "binomial") == 0  // ln C(10, y)
                             ? std::lgamma(11.0) - std::lgamma(c.c[0][i] + 1.0) - std::lgamma(11.0 - c.c[0][i])
                         : std::strcmp(f.name, "negbinomial") == 0  // ln C(y + 2, y)
                             ? std::lgamma(c.c[0][i] + 3.0) - std::lgamma(3.0) - std::lgamma(c.c[0][i] + 1.0)
                             : 0.0;
    // The slot is the one after the last column in both branches, as the survival fits have five
    // columns. The logistic fit's goes to slot 6.
    c.c[std::strcmp(f.cols[0], "t") == 0 ? 5 : f.cols.size()] = extra.data();
    long allocs = 0, zav_allocs = 0;
    double v = 0, zav_ns = 1e300, hand_ns = 1e300;
    for (int round = 0; round < 3; round++) {
      const double z = time_per_row(10, rows, allocs, [&] { v = RFUNC(data); });
      // Added up before the hand loop's timing overwrites allocs, so the total covers the DATA
      // evaluations alone.
      zav_allocs += allocs;
      const double h = time_per_row(10, rows, allocs, [&] { sink = f.hand(c, rows); });
      zav_ns = std::min(zav_ns, z), hand_ns = std::min(hand_ns, h);
    }
    std::printf("fit_rows_%-12s %8.1f ns/row  hand loop %6.1f ns/row  ratio %.2f  (allocations per row %.3f)\n",
                f.name, zav_ns, hand_ns, zav_ns / hand_ns, double(zav_allocs) / (33.0 * rows));
    const double h = f.hand(c, rows);
    // Written as a negated <= so that a NaN on either side is reported too. The tolerance is
    // relative: a sum of -200,000 may differ by 0.0002.
    if (!(std::fabs(v - h) <= 1e-9 * std::fabs(h)))
      std::printf("fit_rows_%s: values differ %.17g %.17g\n", f.name, v, h);
    std::fflush(stdout);
    // Ends the child here, so it does not go on through the loop and fork children of its own.
    // _exit does not flush stdio, hence the flush before it.
    _exit(0);
  }
  return 0;
}
