// The row kernels of plain single-term programs (estimate/likelihood_flat.cpp):
// over a table of families, close times (exact, censored through each
// comparison of an IF, intervals either way round, times below and above
// the support and at the sentinels), guard rows (the floor, the top, NaN)
// and parameters read from columns, the kernel's sum and its per-row values
// equal the tree walk's and the flat operation loop's bit for bit, with the
// same guard counts; what it leaves to the general loops (frequencies,
// per-row arrays, shorter columns, other programs) keeps their results; a
// fault inside a kernel ends the program at the tree walk's row with its
// text; PDATA's narrow workers, which write their rows through it, equal
// DATA.
#include "tests/unit/likelihood_fixture.h"
#include "tests/unit/num_csv.h"
#include "estimate/likelihood_memo.h"

#include <dirent.h>

#include <algorithm>

#include <cmath>
#include <limits>

namespace {

using namespace likelihood_test;

constexpr int TRAPPED = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The tree walk's guarded logarithm of a row value and the guard counts it
// moved.
double tree_loglik(double l) { return GIVE_LOGLIK(l, DATF_SUMLL, nullptr); }

// The data part of row run with the traps on, through the tree walk (the
// statement h in its slot) or the kernel: its output and status, a fault's
// line read with the output and the row it came at ("at row N", from a hook
// at the end).
std::pair<int, std::string> run_to_end(FUNC_PTR row, STATEMENT_PTR h, bool tree) {
  return captured([&] {
    dup2(1, 2);
    ZAV_AT_END(+[] {
      char buf[64];
      const int n = std::snprintf(buf, sizeof buf, "at row %d\n", DATA_IDX);
      ssize_t w = write(1, buf, size_t(n));
      (void)w;
    });
    ZAV_INIT_TRAPS();
    FUNC_PTR part = data_part(row, DATF_SUMLL);
    if (tree) part->ARG[1].S = h;
    RFUNC(part);
  });
}

class Kernel : public Likelihood {
 protected:
  // 64 rows: times from -1 to about 6 with 0, a tiny one, 50, 500 and the
  // sentinels' neighbours (+-1e308 count as +-oo) among them; a censoring
  // code 0..3; a second time around the first (below it at some rows); a
  // covariate.
  DATA_VARS_PTR rows() {
    if (FIND_SYM_P("kt") != nullptr) return CUR_VARS;
    std::string text;
    for (int i = 1; i <= 64; i++) {
      double t = -1.0 + std::fmod(i * 0.6180339887 * 7.0, 7.0);
      if (i == 5) t = 0.0;
      if (i == 9) t = 1e-300;
      if (i == 13) t = 50.0;
      if (i == 17) t = 500.0;
      if (i == 21) t = 1e308;
      if (i == 25) t = -1e308;
      // The reader takes exponents without a sign; a long mantissa is kept.
      auto num = [](double v) {
        if (std::fabs(v) >= 1e300) return std::string(v < 0 ? "-1e308" : "1e308");
        if (v != 0.0 && std::fabs(v) < 1e-200) return std::string("1e-300");
        char b[64];
        std::snprintf(b, sizeof b, "%.17f", v);
        return std::string(b);
      };
      text += num(t) + " " + std::to_string(i % 4) + " " + num(i == 29 ? 1e308 : t + std::sin(i * 1.3)) +
              " " + num(0.5 + 0.25 * std::cos(i * 0.7)) + "\n";
    }
    return read("DATA kt FIELD 1 kc FIELD 2 ku FIELD 3 kx FIELD 4 END", text);
  }

  // The term e over the rows: the kernel's sum, its values in both value
  // modes and the flat operation loop against the tree walk, bit for bit,
  // with the tree walk's guard counts.
  // A term of a family with log forms: the log mode within 1e-13 of the
  // tree walk (the total within 1e-13 of the rows' sizes), its guard counts
  // the same.
  void expect_kernel_equals_tree(const char* what, FUNC_PTR e, DATA_VARS_PTR d = nullptr) {
    if (d == nullptr) d = rows();
    const bool ln = e->FUNC == P_PDF && has_ln_forms(DF_TYPES(e->SUBFUNC));
    auto same_log = [ln](double a, double b) { return ln ? log_close(a, b) : same_bits(a, b); };
    double size = 1.0;
    const int32_t n = d->ROWS;
    std::vector<double> want_l(size_t(n) + 1), want_ll(size_t(n) + 1);
    std::feclearexcept(FE_ALL_EXCEPT);
    lik_guard_counts before = lik_guards;
    double want_total = 0.0;
    for (int32_t r = 1; r <= n; r++) {
      DATA_IDX = r;
      want_l[size_t(r)] = RFUNC(e);
      want_ll[size_t(r)] = tree_loglik(want_l[size_t(r)]);
      want_total = want_total + want_ll[size_t(r)];
      size += std::fabs(want_ll[size_t(r)]);
    }
    const int64_t want_floor = lik_guards.floor - before.floor, want_top = lik_guards.top - before.top;
    // The exceptions the matrix probes test (with the traps held off).
    const int want_flags = std::fetestexcept(TRAPPED);

    row_program* p = compile_row(e, n);
    ASSERT_NE(p, nullptr) << what;
    for (int32_t r = 1; r <= n; r++) {
      DATA_IDX = r;
      EXPECT_TRUE(same_bits(flat_row_value(*p, r), want_l[size_t(r)])) << what << " flat row " << r;
    }
    before = lik_guards;
    DATA_IDX = 1;
    double total = -1.0;
    std::feclearexcept(FE_ALL_EXCEPT);
    ASSERT_TRUE(row_kernel(*p, n, nullptr, true, total)) << what << ": no kernel";
    EXPECT_EQ(std::fetestexcept(TRAPPED), want_flags) << what;
    EXPECT_EQ(DATA_IDX, n + 1) << what;
    EXPECT_TRUE(ln ? log_close(total / size, want_total / size) : same_bits(total, want_total))
        << what << ": " << total << " " << want_total;
    EXPECT_EQ(lik_guards.floor - before.floor, want_floor) << what;
    EXPECT_EQ(lik_guards.top - before.top, want_top) << what;

    std::vector<double> kernel_ll;
    for (uint8_t mode : {DATF_SUMLL, DATF_SUM}) {
      std::vector<double> out(size_t(n), -7.0);
      DATA_IDX = 1;
      const double start = data_values_flat(d, *p, mode, n, out.data());
      EXPECT_EQ(start, 0.0) << what;
      EXPECT_EQ(DATA_IDX, n + 1) << what;
      for (int32_t r = 1; r <= n; r++) {
        const double want = mode == DATF_SUMLL ? want_ll[size_t(r)] : want_l[size_t(r)];
        EXPECT_TRUE(mode == DATF_SUMLL ? same_log(out[size_t(r - 1)], want)
                                       : same_bits(out[size_t(r - 1)], want))
            << what << " mode " << int(mode) << " row " << r << ": " << out[size_t(r - 1)] << " "
            << want;
      }
      if (mode == DATF_SUMLL) kernel_ll = out;
    }
    // A block of the rows (a PDATA worker's) starts at its own first row.
    std::vector<double> block(10, -7.0);
    DATA_IDX = 31;
    (void)data_values_flat(d, *p, DATF_SUMLL, 40, block.data());
    for (int32_t r = 31; r <= 40; r++)
      EXPECT_TRUE(same_bits(block[size_t(r - 31)], kernel_ll[size_t(r - 1)])) << what << " block row " << r;
    // Blocks that start and end inside the kernel's blocks of rows.
    if (n >= 700) {
      for (const auto& [from, to] : {std::pair{37, 700}, std::pair{255, 258}, std::pair{300, n}}) {
        std::vector<double> part(size_t(to - from + 1), -7.0);
        DATA_IDX = from;
        (void)data_values_flat(d, *p, DATF_SUMLL, to, part.data());
        for (int32_t r = from; r <= to; r++)
          EXPECT_TRUE(same_bits(part[size_t(r - from)], kernel_ll[size_t(r - 1)]))
              << what << " block " << from << ".." << to << " row " << r;
      }
    }
    // So does the general loop's row by row (a row array asked for).
    for (int32_t r = 1; r <= n; r++) {
      double l;
      DATA_IDX = r;
      EXPECT_TRUE(same_bits(flat_row_log(*p, r, l), kernel_ll[size_t(r - 1)])) << what << " row " << r;
    }
  }

  // Evaluations of row against the tree walk (the statement h in its
  // slot), outside a model run and inside one, with change(round, in_run)
  // made between them; where it wrote data (it says so) the data values'
  // generation moves, and in a run the memo forgets (a new data epoch), so
  // whatever was kept from the data is read again.
  void expect_follows_changes(const std::string& what, FUNC_PTR row, STATEMENT_PTR h, int32_t rows,
                              int rounds, const std::function<bool(int, bool)>& change) {
    for (bool in_run : {false, true}) {
      MODEL_TYPE plain{};
      if (in_run) lik_memo_begin(&plain);
      for (int round = 0; round < rounds; round++) {
        FUNC_PTR tree = data_part(row, DATF_SUMLL);
        tree->ARG[1].S = h;
        const double want = RFUNC(tree);
        const double got = RFUNC(data_part(row, DATF_SUMLL));
        EXPECT_TRUE(log_close(got / rows, want / rows))
            << what << " " << in_run << round << ": " << got << " " << want;
        if (change(round, in_run)) {
          data_written();
          if (in_run) lik_memo_forget();
        }
      }
      if (in_run) lik_memo_end();
    }
  }
  // Three of them with rows of col written between them as an assignment
  // writes them.
  void expect_follows_writes(const std::string& what, FUNC_PTR row, double* col, STATEMENT_PTR h,
                             int32_t rows) {
    expect_follows_changes(what, row, h, rows, 3, [&](int round, bool) {
      col[round * 7 + 3] *= 1.5;
      col[rows - 1] = 0.25 + round;
      return true;
    });
  }
};

TEST_F(Kernel, EveryShapeOfAPlainTermEqualsTheTreeWalk) {
  rows();
  SYM_PTR a = real("ker_a", 2.6), b = real("ker_b", 1.4), small = real("ker_small", 0.6),
          two = real("ker_two", 2.0), sa = real("ker_sa", 0.5), h = real("ker_h", 0.7),
          m = real("ker_m", 0.5), c = real("ker_c", 1.3), nan = real("ker_nan", 0.0),
          s1 = real("ker_s1", 0.01), s2 = real("ker_s2", 0.3), s3 = real("ker_s3", 0.02);
  PUT_R_VALUE(nan, 1, std::numeric_limits<double>::quiet_NaN());
  auto P = [](SYM_PTR s) { return param(s, FORM_REAL); };
  auto close = [](const char* cond, const char* yes, const char* no) {
    return parse(std::string("IF ") + cond + " THEN " + yes + " ELSE " + no + " END");
  };
  struct CASE {
    const char* what;
    FUNC_PTR e;
  };
  const std::vector<CASE> cases = {
      {"Weibull censored by >", pdf(DF_WEIBULL, {parse("kt"), close("kc > 0.5", "kt", "INFINITY")}, {P(a), P(b)})},
      {"Weibull censored by =", pdf(DF_WEIBULL, {parse("kt"), close("kc = 1", "INFINITY", "kt")}, {P(a), P(b)})},
      {"Weibull shape below 1 (its density infinite at 0: the top guard)",
       pdf(DF_WEIBULL, {parse("kt"), close("kc >= 2", "INFINITY", "kt")}, {P(a), P(small)})},
      {"Weibull shape 2 (powers by PWR; densities underflow to the floor)",
       pdf(DF_WEIBULL, {parse("kt"), close("kc <= 1", "kt", "INFINITY")}, {P(sa), P(two)})},
      {"Weibull with a multiplier (no prepared form)",
       pdf(DF_WEIBULL, {parse("kt"), close("kc < 2", "INFINITY", "kt")}, {P(a), P(b)}, P(h))},
      {"Weibull exact only", pdf(DF_WEIBULL, {parse("kt")}, {P(a), P(b)})},
      {"Weibull intervals either way round", pdf(DF_WEIBULL, {parse("kt"), parse("ku")}, {P(a), P(b)})},
      {"Weibull, its scale a column", pdf(DF_WEIBULL, {parse("kt"), close("kc > 0.5", "kt", "INFINITY")}, {parse("kx"), P(b)})},
      {"exponential exact", pdf(DF_EXPO, {parse("kt")}, {P(b)})},
      {"exponential, an absent open time", pdf(DF_EXPO, {nullptr, parse("ku")}, {P(b)})},
      {"normal intervals (support unbounded)", pdf(DF_NORMAL, {parse("kt"), parse("ku")}, {P(m), P(b)})},
      {"normal censored at minus infinity by <>", pdf(DF_NORMAL, {parse("kt"), close("kc <> 3", "kt", "NEGINFINITY")}, {P(m), P(b)})},
      {"normal, its mean a column", pdf(DF_NORMAL, {parse("kt"), close("kc > 2", "INFINITY", "kt")}, {parse("kx"), P(b)})},
      {"lognormal censored by <", pdf(DF_LOGNORMAL, {parse("kt"), close("kt < ku", "ku", "INFINITY")}, {P(m), P(b)})},
      {"gamma censored", pdf(DF_GAMMA, {parse("kt"), close("kc > 0.5", "kt", "INFINITY")}, {P(a), P(b)})},
      {"generalised gamma (three parameters)", pdf(DF_GENGAMMA, {parse("kt"), close("kc > 1", "INFINITY", "kt")}, {P(a), P(b), P(c)})},
      {"Siler (five parameters)", pdf(DF_SILER, {parse("kt"), close("kc > 1", "INFINITY", "kt")}, {P(s1), P(s2), P(s3), P(s1), P(s2)})},
      {"arcsine (no parameter; support 0..1) with a multiplier", pdf(DF_ARCSINE, {parse("kt"), parse("ku")}, {}, P(h))},
      {"beta (support 0..1) censored", pdf(DF_BETA, {parse("kt"), close("kc > 1", "ku", "kt")}, {P(c), P(b)})},
      {"logistic, no time at all", pdf(DF_LOGISTIC, {}, {P(m), P(b)})},
      // A LOGLIN parameter over covariates, fused into the rows: the scale
      // by its logarithm (ln a + xb), the shape by its value.
      {"Weibull, its scale LOGLIN in two covariates",
       pdf(DF_WEIBULL, {parse("kt"), close("kc > 0.5", "kt", "INFINITY")},
           {param(a, FORM_LOGLIN, {{parse("kx"), P(s2)}, {parse("kc"), P(h)}}), P(b)})},
      {"Weibull, its scale LOGLIN, intervals", pdf(DF_WEIBULL, {parse("kt"), parse("ku")},
           {param(a, FORM_LOGLIN, {{parse("kx"), P(c)}}), P(b)})},
      {"Weibull, its shape LOGLIN in a covariate",
       pdf(DF_WEIBULL, {parse("kt"), close("kc > 0.5", "kt", "INFINITY")},
           {P(a), param(b, FORM_LOGLIN, {{parse("kx"), P(s2)}})})},
  };
  for (const CASE& k : cases) expect_kernel_equals_tree(k.what, k.e);
  // A parameter that is not a number raises the invalid operation: with the
  // traps held off (as the matrix probes hold them), its rows reach the
  // floor and the flag is raised as by the tree walk.
  const std::vector<CASE> quiet = {
      {"Weibull with a shape not a number (no prepared form)",
       pdf(DF_WEIBULL, {parse("kt"), close("kc > 0.5", "kt", "INFINITY")}, {P(a), P(nan)})},
      {"normal with a mean not a number", pdf(DF_NORMAL, {parse("kt"), parse("ku")}, {P(nan), P(b)})},
  };
  fedisableexcept(TRAPPED);
  for (const CASE& k : quiet) expect_kernel_equals_tree(k.what, k.e);
  feenableexcept(TRAPPED);
}

// Programs without a kernel: more than one term, a truncated term, the uniform's bounds, a column read past its length. DATA gives
// their rows to the general loops.
TEST_F(Kernel, OtherProgramsHaveNone) {
  read("DATA old_kv FIELD 1 END", "1\n2\n");
  DATA_VARS_PTR d = read("DATA new_kt FIELD 1 new_kc FIELD 2 new_kx FIELD 3 END",
                         "1 0 0.5\n2 1 0.7\n3 2 0.9\n4 3 1.1\n5 0 1.3\n6 1 1.5\n7 2 1.7\n"
                         "8 3 1.9\n9 0 2.1\n10 1 2.3\n11 2 2.5\n12 3 2.7\n");
  SYM_PTR a = real("ker_na", 2.6), b = real("ker_nb", 1.4);
  const std::vector<FUNC_PTR> none = {
      parse("new_kt * 2"),
      pdf(DF_WEIBULL, {parse("new_kt"), parse("new_kt"), parse("new_kx")}, {param(a, FORM_REAL), param(b, FORM_REAL)}),
      pdf(DF_UNIFORM, {parse("new_kx")}, {}),
      pdf(DF_WEIBULL, {parse("old_kv")}, {param(a, FORM_REAL), param(b, FORM_REAL)}),
      // A covariate that is an expression.
      pdf(DF_WEIBULL, {parse("new_kt")}, {param(a, FORM_LOGLIN, {{parse("new_kx * 2"), param(b, FORM_REAL)}}), param(b, FORM_REAL)}),
  };
  for (FUNC_PTR e : none) {
    row_program* p = compile_row(e, d->ROWS);
    ASSERT_NE(p, nullptr);
    DATA_IDX = 1;
    double total = 0.0;
    EXPECT_FALSE(row_kernel(*p, d->ROWS, nullptr, true, total));
    EXPECT_EQ(DATA_IDX, 1);
  }
  // Nor does a range the program was not compiled for, or an empty one.
  FUNC_PTR plain = pdf(DF_WEIBULL, {parse("new_kt")}, {param(a, FORM_REAL), param(b, FORM_REAL)});
  row_program* p = compile_row(plain, 10);
  double total = 0.0;
  DATA_IDX = 1;
  EXPECT_FALSE(row_kernel(*p, 11, nullptr, true, total));
  DATA_IDX = 6;
  EXPECT_FALSE(row_kernel(*p, 5, nullptr, true, total));
  EXPECT_TRUE(row_kernel(*p, 10, nullptr, true, total));
}

// A DATA part with a kernel, with frequencies (which go to the general
// loop) or per-row arrays and without, against the tree walk (a statement
// block keeps DATA on it): totals, per-row values and frequencies, guard
// counts. Without frequencies the total is the same bits with the arrays
// as without them.
TEST_F(Kernel, DataPartsWithAndWithoutTheKernelEqualTheTreeWalk) {
  std::string text = censored_rows(500);
  text += "0 0 1\n5000 0 1\n";  // a density infinite at 0, one that underflows
  DATA_VARS_PTR d = read("DATA kft FIELD 1 kfc FIELD 2 kff FIELD 3 END", text);
  source("ker_noop = 0");
  var("ker_noop", S_REAL_);
  STATEMENT_PTR h = nullptr, t = nullptr;
  GET_A_STATEMENT(h, t);
  SYM_PTR a = real("ker_fa", 1.1), b = real("ker_fb", 0.9);
  FUNC_PTR row = weibull_row(a, b, "kft", "kfc");
  for (bool freq : {false, true}) {
    d->FREQDAT = freq ? FIND_SYM_P("kff") : nullptr;
    double plain = 0.0;  // the total without the arrays
    for (bool arrays : {false, true}) {
      std::vector<double> il_tree(size_t(d->ROWS) + 1), fq_tree(size_t(d->ROWS) + 1);
      std::vector<double> il(size_t(d->ROWS) + 1), fq(size_t(d->ROWS) + 1);
      auto run = [&](FUNC_PTR part, std::vector<double>& ilik, std::vector<double>& f,
                     lik_guard_counts& g) {
        d->ILIK = arrays ? ilik.data() : nullptr;
        d->FREQ = arrays ? f.data() : nullptr;
        const lik_guard_counts before = lik_guards;
        const double v = RFUNC(part);
        g.floor = lik_guards.floor - before.floor, g.top = lik_guards.top - before.top;
        d->ILIK = nullptr, d->FREQ = nullptr;
        return v;
      };
      FUNC_PTR tree = data_part(row, DATF_SUMLL);
      tree->ARG[1].S = h;
      lik_guard_counts gt, gk;
      const double want = run(tree, il_tree, fq_tree, gt);
      const double got = run(data_part(row, DATF_SUMLL), il, fq, gk);
      // The Weibull takes its log forms: the tree walk's logarithms of its
      // values agree to 1e-13.
      EXPECT_TRUE(log_close(got / d->ROWS, want / d->ROWS)) << freq << arrays << ": " << got << " " << want;
      if (!arrays) plain = got;
      else if (!freq) {
        EXPECT_TRUE(same_bits(got, plain)) << got << " " << plain;
      }
      EXPECT_EQ(gk.floor, gt.floor) << freq << arrays;
      EXPECT_EQ(gk.top, gt.top) << freq << arrays;
      EXPECT_GT(gt.top, 0);
      EXPECT_GT(gt.floor, 0);
      for (size_t r = 0; r < il.size(); r++) EXPECT_TRUE(log_close(il[r], il_tree[r])) << r;
      EXPECT_EQ(std::memcmp(fq.data(), fq_tree.data(), fq.size() * sizeof(double)), 0);
    }
  }
  d->FREQDAT = nullptr;
}

// A fault inside a kernel ends the program as the tree walk ends it: the
// same text and status, at the same row (a hook at the end writes it): a
// shape or a scale that is not a number (the invalid operation at the first
// row), a covariate whose e^xb overflows. A power that leaves the double
// range (a shape of 140.5 at row 17, time 500: (500/2.6)^140.5) is no fault
// in either: the law is taken from logarithms there, S and f are 0.
TEST_F(Kernel, AFaultInsideTheKernelIsTheTreeWalks) {
  DATA_VARS_PTR d = rows();
  SYM_PTR a = real("ker_ta", 2.6), b = real("ker_tb", 140.5), nan = real("ker_tnan", 0.0),
          b2 = real("ker_tb2", 1.4);
  PUT_R_VALUE(nan, 1, std::numeric_limits<double>::quiet_NaN());
  source("ker_tnoop = 0");
  var("ker_tnoop", S_REAL_);
  STATEMENT_PTR h = nullptr, t = nullptr;
  GET_A_STATEMENT(h, t);
  struct CASE {
    SYM_PTR scale, shape;
    const char* text;
    const char* row;
  };
  SYM_PTR cb = real("ker_tcb", 0.3);
  for (const CASE& k : {CASE{a, b, nullptr, nullptr},
                        CASE{a, nan, "invalid", "at row 1\n"},
                        CASE{nan, b2, "invalid", "at row 1\n"},
                        // An infinite covariate (1e308 at row 21) makes the
                        // scale's e^xb overflow there.
                        CASE{a, b2, "floating-point", "at row 21\n"}}) {
    FUNC_PTR scale = k.text && k.text[0] == 'f' && k.shape == b2
                         ? param(k.scale, FORM_LOGLIN, {{parse("kt"), param(cb, FORM_REAL)}})
                         : param(k.scale, FORM_REAL);
    FUNC_PTR row = pdf(DF_WEIBULL, {parse("kt"), parse("IF kc > 0.5 THEN kt ELSE INFINITY END")},
                       {scale, param(k.shape, FORM_REAL)});
    row_program* p = compile_row(row, d->ROWS);
    ASSERT_NE(p, nullptr);
    double total = 0.0;
    (void)total;
    auto run = [&](bool tree) { return run_to_end(row, h, tree); };
    const auto in_tree = run(true);
    const auto in_kernel = run(false);
    EXPECT_EQ(in_kernel, in_tree);
    if (k.text == nullptr) {
      EXPECT_EQ(in_tree.second.find("at row"), std::string::npos) << in_tree.second;
      continue;
    }
    EXPECT_NE(in_tree.second.find(k.text), std::string::npos) << k.row << in_tree.second;
    EXPECT_NE(in_tree.second.find(k.row), std::string::npos) << k.row << in_tree.second;
  }
}

// A PDATA worker's whole blocks of the sum's grid in one run of the
// kernel: each block's sum the bits of that block run alone (its total from
// 0) and of lik_block_sums over the rows' values, the guard counts those of
// the blocks one by one; runs from the first block and from a later one, a
// last block of one row, a run of that row alone. A family in lanes (its
// tails taken at each block's end), one with log forms alone, one with
// neither.
TEST_F(Kernel, WholeBlocksInOneRunLeaveEachBlocksSum) {
  constexpr int32_t G = LIK_GRID_ROWS;
  const int32_t N = 3 * G + 1;
  std::string text;
  for (int32_t i = 1; i <= N; i++) {
    char b[64];
    // (every 89th row far below the floor)
    if (i % 89 == 0) std::snprintf(b, sizeof b, "1e30 %d\n", i % 2);
    else std::snprintf(b, sizeof b, "%.6f %d\n", 0.05 + std::fmod(i * 0.7312, 6.0), i % 2);
    text += b;
  }
  DATA_VARS_PTR d = read("DATA kwt FIELD 1 kwc FIELD 2 END", text);
  ASSERT_EQ(d->ROWS, N);
  SYM_PTR a = real("ker_wa", 0.4), b = real("ker_wb", 0.3);
  for (DF_TYPES code : {DF_LOGNORMAL, DF_CAUCHY, DF_DISK}) {
    FUNC_PTR row = pdf(code, {parse("kwt"), parse("IF kwc > 0.5 THEN kwt ELSE INFINITY END")},
                       {param(a, FORM_REAL), param(b, FORM_REAL)});
    row_program* p = compile_row(row, N);
    ASSERT_NE(p, nullptr) << code;
    std::vector<double> vals(static_cast<size_t>(N));
    DATA_IDX = 1;
    (void)data_values_flat(d, *p, DATF_SUMLL, N, vals.data());
    const int32_t nb = (N + G - 1) / G;
    std::vector<double> want(static_cast<size_t>(nb));
    lik_block_sums(vals.data(), 1, N, N, want.data());
    for (const auto& [first, last] : {std::pair{1, N}, std::pair{G + 1, N}, std::pair{1, 2 * G},
                                      std::pair{N, N}}) {
      const int32_t b0 = (first - 1) / G, b1 = (last - 1) / G;
      // The blocks one by one, as a worker ran them before.
      lik_guard_counts before = lik_guards;
      std::vector<double> alone;
      for (int32_t bk = b0; bk <= b1; bk++) {
        double s = 0.0;
        DATA_IDX = bk * G + 1;
        ASSERT_TRUE(row_kernel(*p, std::min(N, (bk + 1) * G), nullptr, true, s)) << code;
        alone.push_back(0.0 + s);
      }
      const int64_t floor_alone = lik_guards.floor - before.floor;
      before = lik_guards;
      std::vector<double> got(size_t(b1 - b0 + 2), -7.0);
      DATA_IDX = first;
      ASSERT_TRUE(row_kernel_blocks(*p, last, got.data())) << code;
      EXPECT_EQ(DATA_IDX, last + 1) << code;
      EXPECT_EQ(lik_guards.floor - before.floor, floor_alone) << code << " " << first;
      if (code == DF_LOGNORMAL && last > first) {
        EXPECT_GT(floor_alone, 0);
      }
      EXPECT_EQ(got.back(), -7.0) << code << " " << first << ": a sum past the run's blocks";
      for (int32_t bk = b0; bk <= b1; bk++) {
        const size_t at = size_t(bk - b0);
        EXPECT_TRUE(same_bits(got[at], alone[at])) << code << " " << first << " block " << bk;
        EXPECT_TRUE(same_bits(got[at], want[size_t(bk)])) << code << " " << first << " block " << bk;
      }
    }
  }
}

// PDATA's narrow workers and the parent's own block write their rows
// through the kernel: the totals, guard counts and per-row values equal
// DATA's.
TEST_F(Kernel, NarrowPdataEqualsData) {
  pdata_min_rows_kept = 0;
  std::string text = censored_rows(4000);
  for (int i = 0; i < 40; i++) text += i % 2 ? "0 0 1\n" : "5000 0 1\n";
  DATA_VARS_PTR d = read("DATA kpt FIELD 1 kpc FIELD 2 kpf FIELD 3 END", text);
  SYM_PTR a = real("ker_pa", 1.1), b = real("ker_pb", 0.9);
  FUNC_PTR row = weibull_row(a, b, "kpt", "kpc");
  {
    pdata_session run;
    for (int n : {2, 4}) {
      pdata_workers = n;
      for (bool arrays : {false, true}) {
        std::vector<double> il_data(size_t(d->ROWS) + 1), il_pdata(size_t(d->ROWS) + 1);
        d->ILIK = arrays ? il_data.data() : nullptr;
        lik_guard_counts before = lik_guards;
        const double want = RFUNC(data_part(row, DATF_SUMLL));
        const int64_t want_floor = lik_guards.floor - before.floor, want_top = lik_guards.top - before.top;
        for (int twice = 0; twice < 2; twice++) {  // forked, then kept
          d->ILIK = arrays ? il_pdata.data() : nullptr;
          before = lik_guards;
          const double got = RFUNC(data_part(row, DATF_SUMLL, P_PDATA));
          EXPECT_TRUE(same_bits(got, want)) << n << arrays << twice << ": " << got << " " << want;
          EXPECT_EQ(lik_guards.floor - before.floor, want_floor) << n << arrays << twice;
          EXPECT_EQ(lik_guards.top - before.top, want_top) << n << arrays << twice;
          if (arrays) {
            EXPECT_EQ(std::memcmp(il_pdata.data(), il_data.data(), il_data.size() * sizeof(double)), 0);
          }
        }
        d->ILIK = nullptr;
        EXPECT_GT(want_floor, 0);
        EXPECT_GT(want_top, 0);
      }
    }
  }
  pdata_workers = 0;
  pdata_min_rows_kept = 10000;
}

}  // namespace

// The kernel keeps ln t of a time column between evaluations: rows
// assigned between two evaluations, and a new data set read after them, are
// read again (against the tree walk, which reads every row afresh; a stale
// logarithm would be far off). A LOGLIN scale over a covariate too.
// The kernel keeps what each row's times say (exact, censored, outside the
// lanes) between evaluations: rows of the censoring column flipped between
// two evaluations (inside the blocks it keeps), outside a model run and
// inside one, and a cut-off of the select changed with no data written,
// are read again (against the tree walk). The lognormal's lanes read ln t
// alone: its time column changed is read again too.
TEST_F(Kernel, ACensoringColumnOrCutOffChangedBetweenEvaluationsIsReadAgain) {
  source("ker_knoop = 0");
  var("ker_knoop", S_REAL_);
  STATEMENT_PTR h = nullptr, tail = nullptr;
  GET_A_STATEMENT(h, tail);
  DATA_VARS_PTR d = read("DATA kkt FIELD 1 kkc FIELD 2 kkf FIELD 3 END", censored_rows(1100));
  SYM_PTR a = real("ker_ka", 0.7), b = real("ker_kb", 0.9), cut = real("ker_kcut", 0.5);
  FUNC_PTR row = pdf(DF_LOGNORMAL, {parse("kkt"), parse("IF kkc > ker_kcut THEN INFINITY ELSE kkt END")},
                     {param(a, FORM_REAL), param(b, FORM_REAL)});
  auto column = [](const char* n) { return static_cast<double*>(GIVE_SYM_PTR(FIND_SYM_P(n))); };
  double* c = column("kkc");
  expect_follows_changes("kkc", row, h, d->ROWS, 4, [&](int round, bool in_run) {
    if (round == 1 && !in_run) {  // (in a run the memo is told of no such change)
      PUT_R_VALUE(cut, 1, 1.5);      // every row exact, no data written
      return false;
    }
    PUT_R_VALUE(cut, 1, 0.5);
    for (int r : {3 + 7 * round, 300 + round, 700 - round}) c[r] = c[r] > 0.5 ? 0.0 : 1.0;
    return true;
  });
  expect_follows_writes("kkt", row, column("kkt"), h, d->ROWS);
}

TEST_F(Kernel, ATimeColumnChangedBetweenEvaluationsIsReadAgain) {
  source("ker_cnoop = 0");
  var("ker_cnoop", S_REAL_);
  STATEMENT_PTR h = nullptr, tail = nullptr;
  GET_A_STATEMENT(h, tail);
  SYM_PTR a = real("ker_ca", 1.1), b = real("ker_cb", 0.9), c = real("ker_cc", 0.2);
  for (int set = 0; set < 2; set++) {
    // A new data set, its columns named afresh (their storage may be the
    // old set's again).
    const std::string t = "kct" + std::to_string(set), cc = "kcc" + std::to_string(set),
                      x = "kcx" + std::to_string(set);
    DATA_VARS_PTR d = read("DATA " + t + " FIELD 1 " + cc + " FIELD 2 " + x + " FIELD 3 END",
                           censored_rows(600 + 50 * set));
    for (FUNC_PTR scale : {param(a, FORM_REAL), param(a, FORM_LOGLIN, {{parse(x), param(c, FORM_REAL)}})}) {
      FUNC_PTR row = pdf(DF_WEIBULL, {parse(t), parse("IF " + cc + " > 0 THEN INFINITY ELSE " + t + " END")},
                         {scale, param(b, FORM_REAL)});
      double* col = static_cast<double*>(GIVE_SYM_PTR(FIND_SYM_P(t.c_str())));
      expect_follows_writes(t, row, col, h, d->ROWS);
    }
  }
}

// A covariate formed from columns (an interaction, a square, a difference,
// a sum, a negation, and one formed from another) is a column of the
// kernel's own: its rows equal the tree walk's, and a fit over it equals
// the fit over a column that holds the same numbers bit for bit. Its rows
// are formed again when a column under it changes between evaluations
// (outside a model run, and inside one where the data epoch moves). One
// whose forming overflows keeps the operation loop, whose fault comes at
// the tree walk's row.
TEST_F(Kernel, ACovariateFormedFromColumnsIsAColumnOfItsOwn) {
  // 64 rows: times as rows() draws them (0, 1e-300, 50, 500 and +-1e308
  // among them), a code 0..3, a covariate, and a column that holds the
  // covariate times the code.
  std::string text;
  std::vector<double> want_xc;
  for (int i = 1; i <= 64; i++) {
    double t = -1.0 + std::fmod(i * 0.6180339887 * 7.0, 7.0);
    if (i == 5) t = 0.0;
    if (i == 13) t = 50.0;
    if (i == 17) t = 500.0;
    const double x = 0.5 + 0.25 * std::cos(i * 0.7), c = double(i % 4);
    want_xc.push_back(x * c);
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s %g %.17g %.17g\n",
                  i == 21 ? "1e308" : i == 25 ? "-1e308" : i == 9 ? "1e-300" : std::to_string(t).c_str(),
                  c, x, x * c);
    text += buf;
  }
  DATA_VARS_PTR e = read("DATA kdt FIELD 1 kdc FIELD 2 kdx FIELD 3 kdxc FIELD 4 END", text);
  ASSERT_EQ(e->ROWS, 64);
  double* dx = static_cast<double*>(GIVE_SYM_PTR(FIND_SYM_P("kdx")));
  const double* dxc = static_cast<const double*>(GIVE_SYM_PTR(FIND_SYM_P("kdxc")));
  for (int i = 0; i < e->ROWS; i++) ASSERT_TRUE(same_bits(dxc[i], want_xc[size_t(i)])) << i;

  SYM_PTR a = real("ker_da", 1.7), b = real("ker_db", 1.3), c1 = real("ker_dc1", 0.3),
          c2 = real("ker_dc2", -0.2), c3 = real("ker_dc3", 0.1);
  auto row_over = [&](const std::vector<const char*>& covariates) {
    std::vector<std::pair<FUNC_PTR, FUNC_PTR>> cv;
    SYM_PTR coef[] = {c1, c2, c3};
    for (size_t j = 0; j < covariates.size(); j++)
      cv.push_back({parse(covariates[j]), param(coef[j % 3], FORM_REAL)});
    return pdf(DF_WEIBULL, {parse("kdt"), parse("IF kdc > 0.5 THEN kdt ELSE INFINITY END")},
               {param(a, FORM_LOGLIN, cv), param(b, FORM_REAL)});
  };
  for (const auto& cov : std::vector<std::vector<const char*>>{
           {"kdx * kdc", "kdx"},
           {"kdx * kdx", "kdc - kdx", "-kdx"},
           {"kdx + kdc", "(kdx * kdc) * kdx"},
       })
    expect_kernel_equals_tree(cov[0], row_over(cov), e);

  // The same numbers in a column of the data: the same sum, bit for bit.
  const double in_column = RFUNC(data_part(row_over({"kdxc", "kdx"}), DATF_SUMLL));
  const double formed = RFUNC(data_part(row_over({"kdx * kdc", "kdx"}), DATF_SUMLL));
  EXPECT_TRUE(same_bits(formed, in_column)) << formed << " " << in_column;

  // PDATA's workers read it as DATA does, forked and kept.
  pdata_min_rows_kept = 0;
  {
    pdata_session run;
    pdata_workers = 3;
    for (int twice = 0; twice < 2; twice++) {
      const double got = RFUNC(data_part(row_over({"kdx * kdc", "kdx"}), DATF_SUMLL, P_PDATA));
      EXPECT_TRUE(same_bits(got, formed)) << twice << ": " << got << " " << formed;
    }
  }
  pdata_workers = 0;
  pdata_min_rows_kept = 10000;

  // A column under it changed between evaluations.
  source("ker_dnoop = 0");
  var("ker_dnoop", S_REAL_);
  STATEMENT_PTR h = nullptr, tail = nullptr;
  GET_A_STATEMENT(h, tail);
  expect_follows_writes("kdx * kdc", row_over({"kdx * kdc", "kdc - kdx"}), dx, h, e->ROWS);

  // More formed columns than are kept (32), and the first of them again
  // after their places were taken, with a column formed from a formed one
  // among them: each program's rows are its own columns'.
  {
    std::vector<std::string> forms;
    const char* names[] = {"kdc", "kdx", "kdxc"};
    for (const char* u : names)
      for (const char* v : names)
        for (const char* op : {" * ", " + ", " - "}) forms.push_back(std::string(u) + op + v);
    for (size_t f = 0, n = forms.size(); f < n; f++) forms.push_back("(" + forms[f] + ") * kdx");
    forms.push_back("-kdxc");
    for (int pass = 0; pass < 2; pass++)
      for (size_t f = 0; f < forms.size(); f++) {
        FUNC_PTR r = row_over({forms[f].c_str(), "kdx"});
        FUNC_PTR tree = data_part(r, DATF_SUMLL);
        tree->ARG[1].S = h;
        const double want = RFUNC(tree), got = RFUNC(data_part(r, DATF_SUMLL));
        EXPECT_TRUE(log_close(got / e->ROWS, want / e->ROWS)) << forms[f] << " " << pass << ": " << got << " " << want;
      }
  }

  // kdt * kdt overflows at the row of 1e308: no kernel, and with the traps
  // on the fault at its row, as the tree walk's (a coefficient so small
  // that no other row's scale overflows).
  SYM_PTR tiny = real("ker_dtiny", 1e-300);
  FUNC_PTR over = pdf(DF_WEIBULL, {parse("kdt"), parse("IF kdc > 0.5 THEN kdt ELSE INFINITY END")},
                      {param(a, FORM_LOGLIN, {{parse("kdt * kdt"), param(tiny, FORM_REAL)}}), param(b, FORM_REAL)});
  row_program* p = compile_row(over, e->ROWS);
  ASSERT_NE(p, nullptr);
  double total = 0.0;
  DATA_IDX = 1;
  EXPECT_FALSE(row_kernel(*p, e->ROWS, nullptr, true, total));
  const auto in_tree = run_to_end(over, h, true);
  EXPECT_EQ(run_to_end(over, h, false), in_tree);
  EXPECT_NE(in_tree.second.find("at row 21\n"), std::string::npos) << in_tree.second;
}

// Every family with log forms of its own (LN in ZAV_DF_LIST, so a family
// listed later is covered too): its compiled rows' logarithms within 1e-13
// of the tree walk's (the logarithm of the value), row by row and in total,
// with the same guard counts, at the parameter sets and times of its tails
// table (tests/reference/tails_*.csv) whose logarithm lies in the body
// (between -40 and -0.001, where the value forms keep their digits): an
// lnf row an exact observation, an lnS row a right-censored one.
TEST_F(Kernel, EveryFamilyWithLogFormsIsWithin1e13OfTheTreeWalk) {
  std::vector<DF_TYPES> codes;
#define KER_TEST_LN_CODE(code, fam, shape, q, ln, lanes) \
  if (ZDF_IS_##ln) codes.push_back(code);
  ZAV_DF_LIST(KER_TEST_LN_CODE)
#undef KER_TEST_LN_CODE
  ASSERT_FALSE(codes.empty());
  // The tables' rows of the log forms.
  std::vector<std::vector<std::string>> table;
  {
    const std::string dir = std::string(ZAV_SOURCE_DIR) + "/tests/reference";
    if (DIR* dd = opendir(dir.c_str())) {
      while (dirent* e = readdir(dd)) {
        const std::string n = e->d_name;
        if (n.rfind("tails_", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == ".csv")
          for (auto& c : num_test::read_csv(n))
            if (c.size() >= 10 && (c[1] == "lnf" || c[1] == "lnS")) table.push_back(c);
      }
      closedir(dd);
    }
  }
  const int N = 48;
  std::string text;
  for (int i = 1; i <= N; i++) text += "1 " + std::to_string(i % 2) + "\n";
  DATA_VARS_PTR d = read("DATA lnk_t FIELD 1 lnk_c FIELD 2 END", text);
  double* t = static_cast<double*>(GIVE_SYM_PTR(FIND_SYM_P("lnk_t")));
  double* c = static_cast<double*>(GIVE_SYM_PTR(FIND_SYM_P("lnk_c")));
  source("lnk_noop = 0");
  var("lnk_noop", S_REAL_);
  STATEMENT_PTR h = nullptr, tail = nullptr;
  GET_A_STATEMENT(h, tail);
  SYM_PTR p[6] = {nullptr};
  for (int j = 1; j <= 5; j++) p[j] = real(("lnk_p" + std::to_string(j)).c_str(), 1.0);
  for (DF_TYPES code : codes) {
    const DF_INFO_REC& info = DF_INFO[code];
    // The parameter sets of the family's body rows, each with its rows.
    std::vector<std::pair<std::string, std::vector<std::pair<double, bool>>>> sets;
    for (const auto& r : table) {
      if (r[0] != info.NAME) continue;
      const double want = std::stod(r[8]);
      if (!(want > -40.0 && want < -1e-3)) continue;
      const std::string key = r[3] + "," + r[4] + "," + r[5] + "," + r[6] + "," + r[7];
      auto it = std::find_if(sets.begin(), sets.end(), [&](const auto& s) { return s.first == key; });
      if (it == sets.end()) sets.push_back({key, {}}), it = sets.end() - 1;
      it->second.push_back({std::stod(r[2]), r[1] == "lnf"});
    }
    if (sets.empty()) {
      ADD_FAILURE() << info.NAME << " has log forms but no body rows in a tails table";
      continue;
    }
    std::vector<FUNC_PTR> params;
    for (int j = 1; j <= info.N; j++) params.push_back(param(p[j], FORM_REAL));
    FUNC_PTR row = pdf(code, {parse("lnk_t"), parse("IF lnk_c > 0.5 THEN lnk_t ELSE INFINITY END")}, params);
    for (const auto& [key, xs] : sets) {
      std::vector<double> pv;
      for (size_t a = 0, b; a < key.size(); a = b + 1) {
        b = key.find(',', a);
        if (b == std::string::npos) b = key.size();
        pv.push_back(std::stod(key.substr(a, b - a)));
      }
      for (int j = 1; j <= 5; j++) PUT_R_VALUE(p[j], 1, pv[size_t(j - 1)]);
      for (int i = 0; i < N; i++) {
        t[i] = xs[size_t(i) % xs.size()].first;
        c[i] = xs[size_t(i) % xs.size()].second ? 1.0 : 0.0;
      }
      std::vector<double> il_tree(N + 1), il(N + 1);
      lik_guard_counts g0 = lik_guards;
      d->ILIK = il_tree.data();
      FUNC_PTR tree = data_part(row, DATF_SUMLL);
      tree->ARG[1].S = h;
      const double want = RFUNC(tree);
      lik_guard_counts g1 = lik_guards;
      d->ILIK = il.data();
      (void)RFUNC(data_part(row, DATF_SUMLL));
      d->ILIK = nullptr;
      lik_guard_counts g2 = lik_guards;
      const double got = RFUNC(data_part(row, DATF_SUMLL));
      double size = 0.0;
      for (int r = 1; r <= N; r++) {
        size += std::fabs(il_tree[size_t(r)]);
        EXPECT_TRUE(log_close(il[size_t(r)], il_tree[size_t(r)]))
            << info.NAME << " (" << key << ") row " << r << " t " << t[r - 1] << ": "
            << il[size_t(r)] << " " << il_tree[size_t(r)];
      }
      EXPECT_TRUE(log_close(got / size, want / size)) << info.NAME << " (" << key << ")";
      EXPECT_EQ(g2.floor - g1.floor, g1.floor - g0.floor) << info.NAME;
      EXPECT_EQ(g2.top - g1.top, g1.top - g0.top) << info.NAME;
    }
  }
}

// The rows of the log modes over many rows run in blocks, two or four rows
// at a time (each family with lanes, its parameters in the forms they
// take): over 1,500 rows that mix exact and censored rows with the
// rows the blocks leave to the row loop (a time of 0, below 0, at the
// sentinel, an interval, a covariate sum of 700 or more in size, rows at
// both guards), with 0 to 8 covariates, the blocks' rows equal the
// row-by-row kernel's bits and the tree walk within 1e-13, with the same
// guard counts, for any split of the rows. Powers past the double range
// (traps held off, as the matrix probes hold them) raise what the tree walk
// raises.
TEST_F(Kernel, BlocksOfRowsEqualTheRowsOneByOne) {
  const int N = 1500;
  std::string text;
  for (int i = 1; i <= N; i++) {
    double t = std::stod(std::to_string(0.05 + std::fmod(i * 0.6180339887 * 13.0, 12.0))), u = t;
    if (i % 97 == 0) t = 0.0;
    if (i % 101 == 0) t = -1.0;
    if (i % 103 == 0) t = 1e308;
    if (i % 53 == 0) t = 500.0;   // the density and survival far below the floor
    if (i % 59 == 0) t = 1e-6;    // a shape below 1: the density above the top
    if (i % 5 == 0 && t < 1e300) u = t * 1.5;  // an interval
    double x = std::sin(i * 0.37) * 1.5;
    if (i % 71 == 0) x = 2350.0;  // xb about 705
    auto num = [](double v) {
      if (v == 1e308) return std::string("1e308");  // the sentinel as the reader knows it
      char b[64];
      std::snprintf(b, sizeof b, "%.17g", v);
      std::string r;  // the reader takes exponents without a sign
      for (const char* q = b; *q; q++)
        if (!(*q == '+' && q > b && q[-1] == 'e')) r += *q;
      return r;
    };
    text += num(t) + " " + (i % 3 == 0 ? "0 " : "1 ") + num(u) + " " + num(x) + " " +
            num(std::cos(i * 0.11)) + "\n";
  }
  DATA_VARS_PTR d = read("DATA kbt FIELD 1 kbc FIELD 2 kbu FIELD 3 kbx FIELD 4 kby FIELD 5 END", text);
  ASSERT_EQ(d->ROWS, N);
  const double small = SMALLEST_LIKELIHOOD, large = LARGEST_LIKELIHOOD;
  SMALLEST_LIKELIHOOD = 1e-30, LARGEST_LIKELIHOOD = 50.0;
  SYM_PTR a = real("ker_ba", 2.1), b = real("ker_bb", 1.4), low = real("ker_blow", 0.7),
          c1 = real("ker_bc1", 0.3), c2 = real("ker_bc2", -0.5);
  auto P = [](SYM_PTR s) { return param(s, FORM_REAL); };
  FUNC_PTR censored = parse("IF kbc > 0.5 THEN kbt ELSE INFINITY END");
  struct CASE {
    std::string what;
    FUNC_PTR e;
  };
  std::vector<CASE> cases = {
      {"no covariate", pdf(DF_WEIBULL, {parse("kbt"), censored}, {P(a), P(b)})},
      {"a shape below 1", pdf(DF_WEIBULL, {parse("kbt"), censored},
                               {param(a, FORM_LOGLIN, {{parse("kby"), P(c2)}}), P(low)})},
      {"intervals", pdf(DF_WEIBULL, {parse("kbt"), parse("kbu")},
                        {param(a, FORM_LOGLIN, {{parse("kbx"), P(c1)}}), P(b)})},
      {"exact times only", pdf(DF_WEIBULL, {parse("kbt")}, {param(a, FORM_LOGLIN, {{parse("kbx"), P(c1)}}), P(b)})},
  };
  // Every family with lanes, its parameters in each form the lanes take,
  // one or two of them over covariates.
  SYM_PTR m = real("ker_bm", 4.0), s = real("ker_bs", 2.5), r = real("ker_br", 0.4);
  real("ker_bvar", 0.7);
  const std::vector<std::pair<FUNC_PTR, FUNC_PTR>> one = {{parse("kbx"), P(c1)}},
                                                   two = {{parse("kbx"), P(c1)}, {parse("kby"), P(c2)}};
  for (const CASE& k : std::vector<CASE>{
           {"exponential, its rate LOGLIN", pdf(DF_EXPO, {parse("kbt"), censored}, {param(r, FORM_LOGLIN, two)})},
           {"exponential, intervals", pdf(DF_EXPO, {parse("kbt"), parse("kbu")}, {param(r, FORM_LOGLIN, one)})},
           {"exponential, its rate over a column and a variable (one value for every row)",
            pdf(DF_EXPO, {parse("kbt"), censored},
                {param(r, FORM_LOGLIN, {{parse("kbx"), P(c1)}, {parse("ker_bvar"), P(c2)}, {parse("kby"), P(c1)}})})},
           {"normal, its mean ADD", pdf(DF_NORMAL, {parse("kbt"), censored}, {param(m, FORM_ADD, two), P(s)})},
           {"normal, its mean ADD and its deviation LOGLIN",
            pdf(DF_NORMAL, {parse("kbt"), censored}, {param(m, FORM_ADD, one), param(s, FORM_LOGLIN, {{parse("kby"), P(c2)}})})},
           {"normal, no covariate", pdf(DF_GAUSSIAN, {parse("kbt"), parse("kbu")}, {P(m), P(s)})},
           {"lognormal, its location ADD", pdf(DF_LOGNORMAL, {parse("kbt"), censored}, {param(r, FORM_ADD, two), P(b)})},
           {"lognormal, LNNORMAL", pdf(DF_LNNORMAL, {parse("kbt"), censored}, {P(r), param(b, FORM_LOGLIN, one)})},
           // Whole blocks of censored rows: every lane's tail gathered.
           {"lognormal, every row right-censored",
            pdf(DF_LOGNORMAL, {parse("kbt"), parse("INFINITY")}, {param(r, FORM_ADD, two), P(b)})},
           {"normal, every row right-censored", pdf(DF_NORMAL, {parse("kbt"), parse("INFINITY")}, {P(m), P(s)})},
           {"normal, every row right-censored in the tail's centre (a block's rows all of one range)",
            pdf(DF_NORMAL, {parse("kby"), parse("INFINITY")}, {P(real("ker_bm6", 6.0)), P(real("ker_bs1000", 1000.0))})},
           // Rows far below the floor among ordinary ones, exact and
           // censored: the guard's value and count taken in the lanes.
           {"normal, a deviation of 0.3 (many rows far below the floor)",
            pdf(DF_NORMAL, {parse("kbt"), censored}, {param(m, FORM_ADD, two), P(real("ker_bs03", 0.3))})},
           {"lognormal, a scale of 0.05 (many rows far below the floor)",
            pdf(DF_LOGNORMAL, {parse("kbt"), censored}, {param(r, FORM_ADD, two), P(real("ker_bb005", 0.05))})},
           {"logistic, its location ADD", pdf(DF_LOGISTIC, {parse("kbt"), censored}, {param(m, FORM_ADD, two), P(s)})},
           {"logistic, its location LOGISTIC", pdf(DF_LOGISTIC, {parse("kbt"), censored}, {param(r, FORM_LOGISTIC, one), P(s)})},
           {"gamma, its rate LOGLIN", pdf(DF_GAMMA, {parse("kbt"), censored}, {param(r, FORM_LOGLIN, two), P(b)})},
           {"gamma, exact times", pdf(DF_GAMMA, {parse("kbt")}, {P(r), P(b)})},
           {"log-logistic, its scale LOGLIN, its location held at 0",
            pdf(DF_LNLOGISTIC, {parse("kbt"), censored}, {P(real("ker_bzero", 0.0)), param(a, FORM_LOGLIN, two), P(b)})},
           {"log-logistic, its location held at 0, its scale held",
            pdf(DF_LNLOGISTIC, {parse("kbt"), censored}, {P(real("ker_bzero2", 0.0)), P(a), P(b)})},
           {"log-logistic, its location held at 0, a shape above 8 (the ratio's logarithm)",
            pdf(DF_LNLOGISTIC, {parse("kbt"), censored},
                {P(real("ker_bzero3", 0.0)), param(a, FORM_LOGLIN, one), P(real("ker_bsteep", 9.5))})},
           {"log-logistic, its location 0.5 (rows below it outside the support)",
            pdf(DF_LNLOGISTIC, {parse("kbt"), censored}, {P(real("ker_bhalf", 0.5)), P(a), param(b, FORM_LOGLIN, one)})},
           {"Pareto (its support from a parameter, no lanes)", pdf(DF_PARETO, {parse("kbt"), censored}, {P(low), P(b)})},
           {"Poisson, its mean LOGLIN (the times as counts)", pdf(DF_POISSON, {parse("kbt")}, {param(r, FORM_LOGLIN, two)})},
           {"Poisson, right-censored counts", pdf(DF_POISSON, {parse("kbt"), censored}, {P(s)})},
           {"Bernoulli, its probability LOGISTIC", pdf(DF_BERNOULLITRIAL, {parse("kbc")}, {param(m, FORM_LOGISTIC, two)})},
           {"Bernoulli, a probability", pdf(DF_BERNOULLITRIAL, {parse("kbc")}, {P(c1)})},
           {"Bernoulli, the times as outcomes", pdf(DF_BERNOULLITRIAL, {parse("kbt")}, {P(c1)})},
           {"generalised gamma, its scale LOGLIN",
            pdf(DF_GENGAMMA, {parse("kbt"), censored}, {P(b), param(a, FORM_LOGLIN, two), P(low)})},
           {"generalised gamma, exact times", pdf(DF_GENGAMMA, {parse("kbt")}, {P(s), P(a), P(b)})},
           {"Gompertz, its initial hazard LOGLIN",
            pdf(DF_GOMPERTZ, {parse("kbt"), censored}, {param(r, FORM_LOGLIN, two), P(c1)})},
           {"Gompertz, exact times", pdf(DF_GOMPERTZ, {parse("kbt")}, {P(r), P(low)})},
           {"Gompertz, a slope below 0 (no lanes)", pdf(DF_GOMPERTZ, {parse("kbt"), censored}, {P(r), P(c2)})},
           {"inverse Gaussian, its mean LOGLIN",
            pdf(DF_INVGAUSSIAN, {parse("kbt"), censored}, {param(r, FORM_LOGLIN, two), P(s)})},
           {"inverse Gaussian, exact times", pdf(DF_INVGAUSSIAN, {parse("kbt")}, {P(a), P(b)})},
           {"binomial, its probability LOGISTIC (the times as counts, some above N)",
            pdf(DF_BINOMIAL, {parse("kbt")}, {param(r, FORM_LOGISTIC, two), P(real("ker_bn10", 10.0))})},
           {"binomial, a probability, N rounded", pdf(DF_BINOMIAL, {parse("kbt")}, {P(r), P(real("ker_bn", 12.4))})},
           {"binomial, N of 256", pdf(DF_BINOMIAL, {parse("kbt")}, {P(c1), P(real("ker_bn256", 256.0))})},
           {"binomial, N above 256 (no lanes)", pdf(DF_BINOMIAL, {parse("kbt")}, {P(c1), P(real("ker_bn300", 300.0))})},
           {"binomial, right-censored counts", pdf(DF_BINOMIAL, {parse("kbt"), censored}, {P(r), P(real("ker_bn20", 20.0))})},
           {"negative binomial, its probability LOGISTIC",
            pdf(DF_NEGBINOMIAL, {parse("kbt")}, {param(r, FORM_LOGISTIC, two), P(real("ker_bn3", 3.0))})},
           {"negative binomial, N of 1", pdf(DF_NEGBINOMIAL, {parse("kbt")}, {P(r), P(real("ker_bn1", 1.0))})},
           {"negative binomial, N of 64", pdf(DF_NEGBINOMIAL, {parse("kbt")}, {P(c1), P(real("ker_bn64", 64.0))})},
           {"Pascal, right-censored counts", pdf(DF_PASCAL, {parse("kbt"), censored}, {P(c1), P(real("ker_bn5", 5.0))})},
           // The reciprocal, power and product forms (a covariate sum of
           // about 705 on every 71st row: the exponential forms' guard).
           {"exponential, its rate INVLOGLIN", pdf(DF_EXPO, {parse("kbt"), censored}, {param(a, FORM_INVLOGLIN, two)})},
           {"Weibull, its scale INVERT", pdf(DF_WEIBULL, {parse("kbt"), censored}, {param(a, FORM_INVERT, one), P(b)})},
           {"Weibull, its scale EXCESS_", pdf(DF_WEIBULL, {parse("kbt"), censored}, {param(a, FORM_EXCESS_, two), P(b)})},
           {"normal, its mean INVADD (rows of a mean below 0 to the value forms)",
            pdf(DF_NORMAL, {parse("kbt"), censored}, {param(m, FORM_INVADD, two), P(s)})},
           {"gamma, its rate POWER", pdf(DF_GAMMA, {parse("kbt"), censored}, {param(r, FORM_POWER, two), P(b)})},
           {"Poisson, its mean POWEREXP",
            pdf(DF_POISSON, {parse("kbt")}, {param(s, FORM_POWEREXP, {{parse("kby"), P(c2)}})})},
           {"Bernoulli, its probability INVERT", pdf(DF_BERNOULLITRIAL, {parse("kbc")}, {param(m, FORM_INVERT, two)})},
           {"inverse Gaussian, its mean EXPADD",
            pdf(DF_INVGAUSSIAN, {parse("kbt"), censored}, {param(r, FORM_EXPADD, two), P(s)})},
           {"Weibull, its shape LOGLIN too (no lanes)",
            pdf(DF_WEIBULL, {parse("kbt"), censored}, {param(a, FORM_LOGLIN, one), param(b, FORM_LOGLIN, {{parse("kby"), P(c2)}})})},
       })
    cases.push_back(k);
  for (int nc = 1; nc <= 8; nc++) {
    std::vector<std::pair<FUNC_PTR, FUNC_PTR>> cov;
    for (int j = 0; j < nc; j++) cov.push_back({parse(j == 0 ? "kbx" : "kby"), P(j % 2 ? c2 : c1)});
    cases.push_back({std::to_string(nc) + " covariates",
                     pdf(DF_WEIBULL, {parse("kbt"), censored}, {param(a, FORM_LOGLIN, cov), P(b)})});
  }
  // In four lanes where the processor has them, and in two.
  const bool wide = kernel_wide_lanes;
  for (bool lanes : {wide, false}) {
    kernel_wide_lanes = lanes;
    for (const CASE& k : cases) expect_kernel_equals_tree((k.what + (lanes ? " (4 lanes)" : "")).c_str(), k.e, d);
  }
  kernel_wide_lanes = wide;
  // A time whose B u passes 709.78 and a covariate sum of -705 (the value
  // forms' powers overflow), in blocks of ordinary rows.
  static_cast<double*>(GIVE_SYM_PTR(FIND_SYM_P("kbt")))[1200] = 1e300;
  static_cast<double*>(GIVE_SYM_PTR(FIND_SYM_P("kbx")))[1300] = -2350.0;
  data_written();  // as an assignment notes it
  fedisableexcept(TRAPPED);
  for (bool lanes : {wide, false}) {
    kernel_wide_lanes = lanes;
    expect_kernel_equals_tree("powers past the double range",
                              pdf(DF_WEIBULL, {parse("kbt"), censored},
                                  {param(a, FORM_LOGLIN, {{parse("kbx"), P(c1)}, {parse("kby"), P(c2)}}), P(b)}),
                              d);
    // Forms whose value overflows there or is 0 or below 0 on some rows
    // (the covariate sums change sign): those rows are the value forms'.
    SYM_PTR big = real("ker_bbig", 3.0);
    for (const CASE& k : std::vector<CASE>{
             {"a POWER past the double range", pdf(DF_WEIBULL, {parse("kbt"), censored}, {param(big, FORM_POWER, one), P(b)})},
             {"a MULTIPLY scale below 0", pdf(DF_WEIBULL, {parse("kbt"), censored}, {param(a, FORM_MULTIPLY, two), P(b)})},
             {"a DIVIDE rate below 0", pdf(DF_EXPO, {parse("kbt"), censored}, {param(a, FORM_DIVIDE, one)})},
             {"an INVMULTIPLY deviation below 0",
              pdf(DF_NORMAL, {parse("kbt"), censored}, {P(m), param(s, FORM_INVMULTIPLY, two)})},
             {"an INVERT probability above 1 and below 0",
              pdf(DF_BERNOULLITRIAL, {parse("kbc")}, {param(c1, FORM_INVERT, one)})},
         })
      expect_kernel_equals_tree((k.what + (lanes ? " (4 lanes)" : "")).c_str(), k.e, d);
  }
  kernel_wide_lanes = wide;
  // The invalid operations those rows raised are not left behind to name
  // a later test's fault.
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(TRAPPED);
  SMALLEST_LIKELIHOOD = small, LARGEST_LIKELIHOOD = large;
}

// A fault in a row that a block takes (a covariate's product that
// overflows, a covariate not a number, an infinite one times 0, at row
// 700) ends the program at that row with the tree walk's message, after
// the block's earlier rows; in every family's lanes, and in each of the
// forms, as the tree walk ends.
TEST_F(Kernel, AFaultInsideABlockIsAtItsRow) {
  std::string text;
  for (int i = 1; i <= 1000; i++)
    text += std::to_string(0.5 + (i % 17) * 0.25) + " " + std::to_string(i % 2) + " " +
            std::to_string((i % 7) * 0.1) + "\n";
  DATA_VARS_PTR d = read("DATA kgt FIELD 1 kgc FIELD 2 kgx FIELD 3 END", text);
  ASSERT_EQ(d->ROWS, 1000);
  double* x = static_cast<double*>(GIVE_SYM_PTR(FIND_SYM_P("kgx")));
  source("ker_fnoop = 0");
  var("ker_fnoop", S_REAL_);
  STATEMENT_PTR h = nullptr, t = nullptr;
  GET_A_STATEMENT(h, t);
  SYM_PTR a = real("ker_fa", 1.5), b = real("ker_fb", 1.2), c = real("ker_fc", 1.0);
  FUNC_PTR row = pdf(DF_WEIBULL, {parse("kgt"), parse("IF kgc > 0.5 THEN kgt ELSE INFINITY END")},
                     {param(a, FORM_LOGLIN, {{parse("kgx"), param(c, FORM_REAL)}}), param(b, FORM_REAL)});
  struct CASE {
    double x, coef;
    const char* text;
  };
  for (const CASE& k : {CASE{1e308, 2.0, "floating-point overflow"},
                        CASE{std::numeric_limits<double>::quiet_NaN(), 0.3, "invalid"},
                        CASE{INFINITY, 0.0, "invalid"}}) {
    x[699] = k.x;
    PUT_R_VALUE(c, 1, k.coef);
    auto run = [&](bool tree) { return run_to_end(row, h, tree); };
    const auto in_tree = run(true), in_kernel = run(false);
    EXPECT_EQ(in_kernel, in_tree) << k.text;
    const bool wide = kernel_wide_lanes;
    kernel_wide_lanes = false;
    EXPECT_EQ(run(false), in_tree) << k.text << " (2 lanes)";
    kernel_wide_lanes = wide;
    EXPECT_NE(in_tree.second.find(k.text), std::string::npos) << in_tree.second;
    EXPECT_NE(in_tree.second.find("at row 700\n"), std::string::npos) << in_tree.second;
    // The other families' lanes end where the tree walk ends (or does not).
    SYM_PTR m = real("ker_fm", 2.0), s = real("ker_fs", 1.5);
    for (FUNC_PTR other :
         {pdf(DF_NORMAL, {parse("kgt"), parse("IF kgc > 0.5 THEN kgt ELSE INFINITY END")},
              {param(m, FORM_ADD, {{parse("kgx"), param(c, FORM_REAL)}}), param(s, FORM_REAL)}),
          pdf(DF_POISSON, {parse("kgt")}, {param(m, FORM_LOGLIN, {{parse("kgx"), param(c, FORM_REAL)}})}),
          pdf(DF_BERNOULLITRIAL, {parse("kgc")}, {param(m, FORM_LOGISTIC, {{parse("kgx"), param(c, FORM_REAL)}})}),
          pdf(DF_GOMPERTZ, {parse("kgt"), parse("IF kgc > 0.5 THEN kgt ELSE INFINITY END")},
              {param(s, FORM_LOGLIN, {{parse("kgx"), param(c, FORM_REAL)}}), param(b, FORM_REAL)}),
          pdf(DF_NEGBINOMIAL, {parse("kgt")},
              {param(m, FORM_LOGISTIC, {{parse("kgx"), param(c, FORM_REAL)}}), param(s, FORM_REAL)}),
          pdf(DF_EXPO, {parse("kgt"), parse("IF kgc > 0.5 THEN kgt ELSE INFINITY END")},
              {param(s, FORM_POWER, {{parse("kgx"), param(c, FORM_REAL)}})}),
          pdf(DF_GAMMA, {parse("kgt")}, {param(s, FORM_INVERT, {{parse("kgx"), param(c, FORM_REAL)}}), param(b, FORM_REAL)})}) {
      const auto tree = run_to_end(other, h, true);
      EXPECT_EQ(run_to_end(other, h, false), tree) << k.text;
      kernel_wide_lanes = false;
      EXPECT_EQ(run_to_end(other, h, false), tree) << k.text << " (2 lanes)";
      kernel_wide_lanes = wide;
    }
  }
}
