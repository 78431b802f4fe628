// vectlib: vector statistics and the several-array sort (see vectlib.h).
//
// A vector is a whole array (elements 1..SIZE) or a data variable (its own
// observations: its size less the seven statistics, so a variable of an
// older data set is never read past its observations). Elements are read
// with DATA_IDX set to the element's number, which makes a data variable
// yield observation i; weights given as an expression are evaluated the same
// way, so an expression over data variables gives observation i's weight.
//
// The variances are computed from the deviations from the weighted mean (a
// second pass over the elements, with the weights kept from the first):
// Σw x² - (Σw x)²/W cancels for data with a large mean and small spread.
#include "interp/vectlib.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "front/init_zav.h"
#include "front/init_zav_ifn.h"
#include "front/symbolt.h"
#include "interp/datalib.h"
#include "interp/errors.h"
#include "interp/funct.h"
#include "interp/stments.h"
#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "numeric/strlib.h"

namespace {

const char* ifn_name(uint8_t code) { return code < IFN_END ? IFN_INFO[code].NAME : ""; }
const char* part_name(FUNC_PTR f) { return f && f->FUNC < P_END ? PART_INFO[f->FUNC] : ""; }

// Restores DATA_IDX on every way out of a statistic.
struct keep_idx {
  int32_t saved = DATA_IDX;
  ~keep_idx() { DATA_IDX = saved; }
};

inline double elem(SYM_PTR s, int32_t i) {
  DATA_IDX = i;
  return GET_R_VALUE(s, i);
}

// Reused buffers: a statistic called in a loop allocates nothing once they
// have grown.
std::vector<double>& buffer(int which) {
  static std::vector<double> b[4];
  return b[which];
}

// The two kinds of element the sums run over, real and complex, so that the
// sums, the mean and the variance are written once: the element and weight
// readers, the arithmetic, and the weights kept from the first pass.
struct real_kind {
  using T = double;
  static T zero() { return 0; }
  static T one() { return 1; }
  static bool is(T z, double r) { return z == r; }
  static T at(SYM_PTR s, int32_t i) { return elem(s, i); }
  static T weight(FUNC_PTR W, int32_t i, int32_t n) { return GETWEIGHT(W, i, n); }
  static T add(T a, T b) { return a + b; }
  static T sub(T a, T b) { return a - b; }
  static T mul(T a, T b) { return a * b; }
  static T div(T a, T b) { return a / b; }
  static std::vector<T>& weights() { return buffer(0); }
};
struct complex_kind {
  using T = SCOMPLEX;
  static T zero() { return CDEF(0, 0); }
  static T one() { return CDEF(1, 0); }
  static bool is(T z, double r) { return z.R == r && z.I == 0; }
  static T at(SYM_PTR s, int32_t i) {
    DATA_IDX = i;
    return GET_CX_VALUE(s, i);
  }
  static T weight(FUNC_PTR W, int32_t i, int32_t n) { return GETWEIGHT_CX(W, i, n); }
  static T add(T a, T b) { return CADD(a, b); }
  static T sub(T a, T b) { return CSUB(a, b); }
  static T mul(T a, T b) { return CMUL(a, b); }
  static T div(T a, T b) { return CDIV(a, b); }
  static std::vector<T>& weights() {
    static std::vector<T> b;
    return b;
  }
};

// Σw, Σw x and Σw x² of the vector, in element order (x² is x · x, for
// complex elements too), and the mean Σw x / Σw when Σw is not 0.
//
// Real sums run in double while every element and weight is at most 1e90
// in size, where no sum of 2^31 terms can overflow; a larger one (BIG) sums
// again in long double (the elements read again, the weights kept or
// evaluated again), and a sum beyond the double range is the infinity
// sentinel of its sign, never a fault.
template <class K>
struct sums {
  typename K::T W = K::zero(), S1 = K::zero(), S2 = K::zero(), M = K::zero();
  int32_t n = 0;
  bool big = false;
};

constexpr double SAFE_SIZE = 1e90;

// A long double sum as a double: beyond the range, the sentinel of its sign.
double saturate(long double v) {
  if (v > (long double)INFPATTERN) return INFPATTERN;
  if (v < (long double)NEGINFPATTERN) return NEGINFPATTERN;
  return double(v);
}

[[noreturn]] [[gnu::cold]] void weight_length_error(uint8_t code, int32_t n, int32_t w) {
  run_error(MSTRING(ifn_name(code)) + ": the weight array has " + INT2STR(w, 1) +
            " elements, the vector " + INT2STR(n, 1));
}

template <class K>
sums<K> sums_of(FUNC_PTR X, FUNC_PTR W, uint8_t code, bool keep_weights) {
  sums<K> r;
  r.n = CHECKVARG(X, code);
  if (W != nullptr && W->FUNC == P_ARRAY && W->V != nullptr && W->V->SIZE != r.n)
    weight_length_error(code, r.n, W->V->SIZE);
  constexpr bool real = std::is_same_v<K, real_kind>;
  auto& ws = K::weights();
  if (keep_weights && ws.size() < size_t(r.n)) ws.resize(size_t(r.n));
  for (int32_t i = 1; i <= r.n; i++) {
    typename K::T w = K::weight(W, i, r.n);
    typename K::T x = K::at(X->V, i);
    if (keep_weights) ws[size_t(i - 1)] = w;
    if constexpr (real) {
      if (!(std::fabs(x) <= SAFE_SIZE && std::fabs(w) <= SAFE_SIZE)) [[unlikely]] {
        r.big = true;
        if (!keep_weights) break;  // the long double pass evaluates every weight again
        continue;
      }
    }
    typename K::T wx = K::mul(w, x);
    r.W = K::add(r.W, w);
    r.S1 = K::add(r.S1, wx);
    r.S2 = K::add(r.S2, K::mul(wx, x));
  }
  if constexpr (real) {
    if (r.big) {
      long double sw = 0, s1 = 0, s2 = 0;
      for (int32_t i = 1; i <= r.n; i++) {
        long double w = keep_weights ? ws[size_t(i - 1)] : K::weight(W, i, r.n);
        long double x = K::at(X->V, i), wx = w * x;
        sw += w;
        s1 += wx;
        s2 += wx * x;
      }
      r.W = saturate(sw);
      r.S1 = saturate(s1);
      r.S2 = saturate(s2);
      if (sw != 0) r.M = saturate(s1 / sw);
      return r;
    }
  }
  if (!K::is(r.W, 0)) r.M = K::div(r.S1, r.W);
  return r;
}

[[noreturn]] [[gnu::cold]] void weight_error(uint8_t code, const char* w) {
  data_error(MSTRING(ifn_name(code)) + " of a vector whose total weight is " + w);
}

}  // namespace

// ---------------------------------------------------------------- arguments

int32_t CHECKVARG(FUNC_PTR X, uint8_t CODE) {
  if (X != nullptr && X->V != nullptr && MATCH_SPECIAL(X->V, SP_ISDATA)) return data_var_nobs(X->V);
  if (X != nullptr && X->FUNC == P_ARRAY && X->V != nullptr) return X->V->SIZE;
  data_error(MSTRING("Argument 1 to ") + ifn_name(CODE) + " was not an array or data variable, it was " +
             part_name(X));
}

bool ISWEIGHTARRAY(FUNC_PTR W, int32_t N) {
  return W != nullptr && W->FUNC == P_ARRAY && W->V != nullptr && W->V->SIZE == N;
}

double GETWEIGHT(FUNC_PTR W, int32_t I, int32_t N) {
  if (W == nullptr) return 1.0;
  DATA_IDX = I;
  if (ISWEIGHTARRAY(W, N)) return GET_R_VALUE(W->V, I);
  return RFUNC(W);
}

SCOMPLEX GETWEIGHT_CX(FUNC_PTR W, int32_t I, int32_t N) {
  if (W == nullptr) return CDEF(1, 0);
  DATA_IDX = I;
  if (ISWEIGHTARRAY(W, N)) return GET_CX_VALUE(W->V, I);
  return CXFUNC(W);
}

// ---------------------------------------------------------------- sums

namespace {

template <class K>
typename K::T vector_mean(FUNC_PTR X, FUNC_PTR W) {
  keep_idx k;
  sums<K> s = sums_of<K>(X, W, IFN_VMEAN, false);
  if (K::is(s.W, 0)) weight_error(IFN_VMEAN, "0");
  return s.M;
}

// Σw (x - mean)² / (W - 1): equal to the text's Σw x² - (Σw x)²/W over
// W - 1 in exact arithmetic. sd = Σw (x - mean) is 0 in exact arithmetic;
// for real vectors subtracting its square's share corrects the rounding of
// the mean, and that share can exceed a sum of squares that is itself 0 up
// to rounding (equal values such as 0.1): not below 0 then.
template <class K>
typename K::T vector_variance(FUNC_PTR X, FUNC_PTR W, uint8_t code) {
  keep_idx k;
  sums<K> s = sums_of<K>(X, W, code, true);
  if (K::is(s.W, 0)) weight_error(code, "0");
  if (K::is(s.W, 1)) weight_error(code, "1");
  typename K::T mean = s.M, ss = K::zero(), sd = K::zero();
  const auto& ws = K::weights();
  if constexpr (std::is_same_v<K, real_kind>) {
    if (s.big) {
      // The same sums in long double, with the kept weights.
      long double lss = 0, lsd = 0, lm = mean;
      for (int32_t i = 0; i < s.n; i++) {
        long double e = (long double)K::at(X->V, i + 1) - lm, we = ws[size_t(i)] * e;
        lss += we * e;
        lsd += we;
      }
      long double num = lss - lsd * lsd / (long double)s.W;
      if (num < 0 && lss >= 0) num = 0;
      return saturate(num / ((long double)s.W - 1));
    }
  }
  for (int32_t i = 1; i <= s.n; i++) {
    typename K::T e = K::sub(K::at(X->V, i), mean), we = K::mul(ws[size_t(i - 1)], e);
    ss = K::add(ss, K::mul(we, e));
    sd = K::add(sd, we);
  }
  typename K::T num = ss;
  if constexpr (std::is_same_v<K, real_kind>) {
    num = ss - sd * sd / s.W;
    if (num < 0 && ss >= 0) num = 0;
  }
  return K::div(num, K::sub(s.W, K::one()));
}

}  // namespace

double VECTOR_SUM(FUNC_PTR X, FUNC_PTR W) {
  keep_idx k;
  return sums_of<real_kind>(X, W, IFN_VSUM, false).S1;
}
double VECTOR_SUMSQ(FUNC_PTR X, FUNC_PTR W) {
  keep_idx k;
  return sums_of<real_kind>(X, W, IFN_VSUMSQ, false).S2;
}
double VECTOR_MEAN(FUNC_PTR X, FUNC_PTR W) { return vector_mean<real_kind>(X, W); }
double VECTOR_VARIANCE(FUNC_PTR X, FUNC_PTR W, uint8_t CODE) {
  return vector_variance<real_kind>(X, W, CODE);
}
double VECTOR_STDEV(FUNC_PTR X, FUNC_PTR W) {
  double v = VECTOR_VARIANCE(X, W, IFN_VSTDEV);
  // Only negative weights (or a total weight below 1) make it negative.
  if (v < 0) data_error(MSTRING("VSTDEV of a vector whose variance is negative: ") + REALSTRING(v, 12, 5));
  return ESQRT(v);
}

SCOMPLEX VECTOR_SUM_CX(FUNC_PTR X, FUNC_PTR W) {
  keep_idx k;
  return sums_of<complex_kind>(X, W, IFN_VSUM, false).S1;
}
SCOMPLEX VECTOR_SUMSQ_CX(FUNC_PTR X, FUNC_PTR W) {
  keep_idx k;
  return sums_of<complex_kind>(X, W, IFN_VSUMSQ, false).S2;
}
SCOMPLEX VECTOR_MEAN_CX(FUNC_PTR X, FUNC_PTR W) { return vector_mean<complex_kind>(X, W); }
SCOMPLEX VECTOR_VARIANCE_CX(FUNC_PTR X, FUNC_PTR W, uint8_t CODE) {
  return vector_variance<complex_kind>(X, W, CODE);
}
SCOMPLEX VECTOR_STDEV_CX(FUNC_PTR X, FUNC_PTR W) { return CSQRT(VECTOR_VARIANCE_CX(X, W, IFN_VSTDEV)); }

// ---------------------------------------------------------------- extremes

double VECTOR_MIN(FUNC_PTR X) {
  keep_idx k;
  int32_t n = CHECKVARG(X, IFN_VMIN);
  double m = INFPATTERN;
  for (int32_t i = 1; i <= n; i++) {
    double x = elem(X->V, i);
    if (!(x >= m)) m = x;
  }
  return m;
}

double VECTOR_MAX(FUNC_PTR X) {
  keep_idx k;
  int32_t n = CHECKVARG(X, IFN_VMAX);
  double m = NEGINFPATTERN;
  for (int32_t i = 1; i <= n; i++) {
    double x = elem(X->V, i);
    if (x > m) m = x;
  }
  return m;
}

int32_t VECTOR_MIN_I(FUNC_PTR X) {
  keep_idx k;
  int32_t n = CHECKVARG(X, IFN_VMIN);
  int32_t m = INT32_MAX;
  for (int32_t i = 1; i <= n; i++) {
    DATA_IDX = i;
    int32_t x = GET_I_VALUE(X->V, i);
    if (x < m) m = x;
  }
  return m;
}

int32_t VECTOR_MAX_I(FUNC_PTR X) {
  keep_idx k;
  int32_t n = CHECKVARG(X, IFN_VMAX);
  // From the type's minimum, so a vector holding only -2147483648 yields it.
  int32_t m = INT32_MIN;
  for (int32_t i = 1; i <= n; i++) {
    DATA_IDX = i;
    int32_t x = GET_I_VALUE(X->V, i);
    if (x > m) m = x;
  }
  return m;
}

namespace {

// CHAR and STRING extremes: an empty running value counts as none yet.
MSTRING string_extreme(FUNC_PTR X, uint8_t code, bool want_max) {
  keep_idx k;
  int32_t n = CHECKVARG(X, code);
  MSTRING m;
  for (int32_t i = 1; i <= n; i++) {
    DATA_IDX = i;
    MSTRING x = X->V->STYPE == S_CHAR ? MSTRING(GET_C_VALUE(X->V, i)) : MSTRING(get_s_view(X->V, i));
    if (m.empty() || (want_max ? m < x : x < m)) m = x;
  }
  return m;
}

}  // namespace

MSTRING VECTOR_MIN_S(FUNC_PTR X) { return string_extreme(X, IFN_VMIN, false); }
MSTRING VECTOR_MAX_S(FUNC_PTR X) { return string_extreme(X, IFN_VMAX, true); }

// ---------------------------------------------------------------- quantiles

namespace {

// The walk of GETVELEMENT over values and weights already in sorted order:
// the first element at which the running weight reaches k; past the total
// weight (q = 1, or k + 1 above W) the last, largest element.
double value_at(const double* x, const double* w, int32_t n, double k) {
  double run = 0;
  for (int32_t i = 0; i < n; i++) {
    run += w[i];
    if (run >= k) return x[i];
  }
  return x[n - 1];
}

}  // namespace

double GETVELEMENT(FUNC_PTR X, FUNC_PTR W, double K, int32_t N) {
  keep_idx k;
  if (N < 1) return 0;
  std::vector<double>& xs = buffer(1);
  std::vector<double>& ws = buffer(2);
  xs.resize(size_t(N));
  ws.resize(size_t(N));
  for (int32_t i = 1; i <= N; i++) {
    ws[size_t(i - 1)] = GETWEIGHT(W, i, N);
    xs[size_t(i - 1)] = elem(X->V, i);
  }
  return value_at(xs.data(), ws.data(), N, K);
}

namespace {

// Heapsort of (x, w) pairs by x; equal keys keep no particular order.
void sort_pairs(double* x, double* w, int32_t n) {
  if (n < 2) return;
  auto sift = [&](int32_t i, int32_t end) {
    double tx = x[i], tw = w ? w[i] : 0;
    int32_t j = 2 * i + 1;
    while (j < end) {
      if (j + 1 < end && x[j] < x[j + 1]) j++;
      if (tx < x[j]) {
        x[i] = x[j];
        if (w) w[i] = w[j];
        i = j;
        j = 2 * j + 1;
      } else {
        break;
      }
    }
    x[i] = tx;
    if (w) w[i] = tw;
  };
  for (int32_t i = n / 2 - 1; i >= 0; i--) sift(i, n);
  for (int32_t e = n - 1; e > 0; e--) {
    std::swap(x[0], x[e]);
    if (w) std::swap(w[0], w[e]);
    sift(0, e);
  }
}

// Writes values into elements 1..n of a REAL or INTEGER vector's storage.
void put_values(SYM_PTR s, const double* v, int32_t n) {
  data_written(s);
  void* p = GIVE_SYM_PTR(s);
  if (s->STYPE == S_INTEGER) {
    int32_t* a = static_cast<int32_t*>(p);
    for (int32_t i = 0; i < n; i++) a[i] = int32_t(std::nearbyint(v[i]));
  } else {
    double* a = static_cast<double*>(p);
    for (int32_t i = 0; i < n; i++) a[i] = v[i];
  }
}

}  // namespace

double VECTOR_QUANTILE(FUNC_PTR F, double Q, uint8_t CODE) {
  keep_idx keep;
  if (!(Q >= 0 && Q <= 1)) CHECKPROB(Q, MSTRING("quantile argument to ") + ifn_name(CODE));
  FUNC_PTR X = F->ARG[1].F;
  FUNC_PTR W = F->NARGS >= 2 ? F->ARG[2].F : nullptr;
  int32_t n = CHECKVARG(X, CODE);
  if (X->V->STYPE != S_REAL_ && X->V->STYPE != S_INTEGER)
    data_error(MSTRING("Argument 1 to ") + ifn_name(CODE) + " must be REAL or INTEGER");
  if (n < 1) data_error(MSTRING(ifn_name(CODE)) + " of an empty vector");

  // Weights that are a weight array, or a data variable with as many
  // observations, are sorted with x; any other expression is evaluated at
  // each position of the sorted order.
  bool sorted_w = ISWEIGHTARRAY(W, n) ||
                  (W != nullptr && W->FUNC == P_IDENT && W->NARGS == 0 && W->V != nullptr &&
                   MATCH_SPECIAL(W->V, SP_ISDATA) && data_var_nobs(W->V) == n);
  std::vector<double>& xs = buffer(1);
  std::vector<double>& ws = buffer(2);
  xs.resize(size_t(n));
  ws.resize(size_t(n));
  for (int32_t i = 1; i <= n; i++) {
    xs[size_t(i - 1)] = elem(X->V, i);
    if (sorted_w) ws[size_t(i - 1)] = GETWEIGHT(W, i, n);
  }
  std::vector<double>& orig_x = buffer(3);
  orig_x.assign(xs.begin(), xs.end());
  sort_pairs(xs.data(), sorted_w ? ws.data() : nullptr, n);
  // x itself takes the sorted order while the weights are evaluated (an
  // expression may read x); its own order comes back below. Not inside a
  // data transform: every data variable reads element 1 there, and one of
  // the statement's own variables stands on the row being built, not on
  // its array.
  bool in_place = !(DATA_SQUASH && MATCH_SPECIAL(X->V, SP_ISDATA));
  if (in_place) put_values(X->V, xs.data(), n);
  if (!sorted_w)
    for (int32_t i = 1; i <= n; i++) ws[size_t(i - 1)] = GETWEIGHT(W, i, n);
  if (in_place) put_values(X->V, orig_x.data(), n);

  double Wt = 0;
  for (int32_t i = 0; i < n; i++) Wt += ws[size_t(i)];
  auto at = [&](double k) { return value_at(xs.data(), ws.data(), n, k); };
  if (!ALT_QUANTILE) {
    double h = (Wt + 1) * Q;
    double k = std::trunc(h), f = h - k;
    double r = 0;
    if (f != 1) r += (1 - f) * at(k);
    if (f != 0) r += f * at(k + 1);
    return r;
  }
  // Harrell-Davis: the sorted values weighted by the Beta((W+1)q, (W+1)(1-q))
  // probabilities of the intervals ((i-1)/W, i/W].
  // A total weight below 1 leaves the sum without terms: 0, whatever the
  // data. q = 0 and q = 1 give IBETA a zero shape, which IBETA refuses.
  if (Wt < 1)
    data_error(MSTRING(ifn_name(CODE)) + ": the Harrell-Davis estimate needs a total weight of at least 1");
  double a = (Wt + 1) * Q, b = (Wt + 1) * (1 - Q);
  int32_t m = int32_t(std::trunc(Wt));
  double r = 0, prev = 0;
  for (int32_t i = 1; i <= m; i++) {
    double cur = IBETA(double(i) / Wt, a, b);
    r += (cur - prev) * at(double(i));
    prev = cur;
  }
  return r;
}

double VECTOR_MEDIAN(FUNC_PTR F) { return VECTOR_QUANTILE(F, 0.5, IFN_VMEDIAN); }

// ---------------------------------------------------------------- sort

void VSORT(FUNC_PTR F, int32_t M, int32_t N) {
  if (N < 2 || M < 1) return;  // nothing to order (the heap loop needs two)
  std::vector<SYM_PTR> a(size_t(M) + 1), t(size_t(M) + 1);
  for (int32_t k = 1; k <= M; k++) {
    a[size_t(k)] = F->ARG[k].F->V;
    SYM_PTR tmp = nullptr;
    INITSYM(tmp, a[size_t(k)]->STYPE, nullptr, SP_NONE);
    t[size_t(k)] = tmp;
  }
  auto to_tmp = [&](int32_t i) {
    for (int32_t k = 1; k <= M; k++) DO_ASSIGN_S(t[size_t(k)], 1, a[size_t(k)], i);
  };
  auto from_tmp = [&](int32_t i) {
    for (int32_t k = 1; k <= M; k++) DO_ASSIGN_S(a[size_t(k)], i, t[size_t(k)], 1);
  };
  auto move = [&](int32_t i, int32_t j) {
    for (int32_t k = 1; k <= M; k++) DO_ASSIGN_S(a[size_t(k)], i, a[size_t(k)], j);
  };
  int32_t l = N / 2 + 1, r = N;
  for (;;) {
    if (l > 1) {
      l--;
      to_tmp(l);
    } else {
      to_tmp(r);
      move(r, 1);
      r--;
      if (r == 1) {
        from_tmp(1);
        break;
      }
    }
    int32_t i = l, j = 2 * l;
    while (j <= r) {
      if (j < r && DO_COMPARE_S(a[1], j, a[1], j + 1)) j++;
      if (DO_COMPARE_S(t[1], 1, a[1], j)) {
        move(i, j);
        i = j;
        j = 2 * j;
      } else {
        j = r + 1;
      }
    }
    from_tmp(i);
  }
  for (int32_t k = 1; k <= M; k++) {
    SYM_PTR tmp = t[size_t(k)];
    if (tmp->STYPE == S_STRING) {
      STRING_TYPE* s = static_cast<STRING_TYPE*>(tmp->TP);
      FREE_STRING(*s);
    }
    std::free(tmp->TP);
    std::free(tmp);
  }
}

void DO_VSORT(FUNC_PTR CALL) {
  int32_t m = CALL->NARGS;
  if (m < 1) run_error("Too few arguments to VSORT");
  std::vector<bool> was_data(size_t(m) + 1, false);
  int32_t n = 0;
  for (int32_t k = 1; k <= m; k++) {
    FUNC_PTR f = CALL->ARG[k].F;
    SYM_PTR s = f ? f->V : nullptr;
    if (s != nullptr && MATCH_SPECIAL(s, SP_ISDATA)) {
      was_data[size_t(k)] = true;
      // An array of its observations for the sort (the flag alone: the
      // element readers then take element i, and no bounds record is made).
      int32_t obs = data_var_nobs(s);
      RM_SPECIAL(s, SPSET(SP_ISDATA));
      SET_SYM_SIZE(s, obs);
    } else if (f == nullptr || f->FUNC != P_ARRAY || s == nullptr) {
      data_error(MSTRING("Argument ") + INT2STR(k, 1) + " to VSORT  was not an array; it was a " +
                 part_name(f));
    }
    if (k == 1) n = s->SIZE;
    else if (s->SIZE != n)
      data_error(MSTRING("Argument ") + INT2STR(k, 1) + " to VSORT  was not the same length as the first argument");
  }
  VSORT(CALL, m, n);
  for (int32_t k = 1; k <= m; k++) {
    if (!was_data[size_t(k)]) continue;
    SYM_PTR s = CALL->ARG[k].F->V;
    SET_SYM_SIZE(s, s->SIZE + N_DSTATS);
    ADD_SPECIAL(s, SPSET(SP_ISDATA));
    data_written();
  }
}
