// The observation evaluators and the distribution dispatch (estimate/pdfs.cpp,
// pdfs_std.cpp) driven with PDF nodes as the parser builds them: PDF terms
// against R's densities and distribution functions for every censoring and
// truncation case, their edge cases, errors and traces, and the one list of
// the families against the distribution table.
#include "tests/unit/likelihood_fixture.h"

namespace {

using namespace likelihood_test;

// ---- PDF terms ---------------------------------------------------------------

TEST_F(Likelihood, PdfTermsMatchRForEveryCensoringAndTruncationCase) {
  auto rows = num_test::read_csv("likelihood_pdf.csv");
  for (const auto& c : rows) {
    DF_TYPES code = code_of(c[0]);
    const int nv = std::stoi(c[1]);
    std::vector<FUNC_PTR> t;
    for (int i = 0; i < nv; i++) t.push_back(num(c[2 + i]));
    std::vector<FUNC_PTR> p;
    for (int j = 0; j < DF_INFO[code].N; j++) p.push_back(num(c[6 + j]));
    const double haz = std::stod(c[8]);
    FUNC_PTR f = pdf(code, t, p, haz == 1.0 ? nullptr : num(c[8]));
    const double want = std::stod(c[9]);
    EXPECT_TRUE(near(RFUNC(f), want, 1e-12)) << c[0] << " " << c[10] << ": " << RFUNC(f)
                                             << " want " << want;
  }
}

TEST_F(Likelihood, ObservationEdgeCases) {
  // A window without probability holds no observation: 0, not the sentinel.
  FUNC_PTR w = pdf(DF_WEIBULL, {num(1500.0), num(1500.0), num(1000.0), num(2000.0)},
                   {num(2.0), num(1.5)});
  EXPECT_EQ(RFUNC(w), 0.0);
  // UNIFORM: one time value takes the bounds 0 and 1, left truncation at 2.5
  // the bounds 2.5 and 3.
  EXPECT_EQ(RFUNC(pdf(DF_UNIFORM, {num(0.3)}, {})), 1.0);
  EXPECT_EQ(RFUNC(pdf(DF_UNIFORM, {num(2.7), num(2.7), num(2.5)}, {})), 2.0);
  EXPECT_EQ(RFUNC(pdf(DF_UNIFORM, {num(2.6), num(2.85), num(2.5)}, {})), 0.5);
  // STERILE and FAILED.
  EXPECT_EQ(RFUNC(pdf(DF_STERILE, {num(3.0), num("inf")}, {})), 1.0);
  EXPECT_EQ(RFUNC(pdf(DF_STERILE, {num(3.0), num(3.0)}, {})), 0.0);
  EXPECT_EQ(RFUNC(pdf(DF_FAILED, {num(3.0), num("inf")}, {})), 0.0);
  EXPECT_EQ(RFUNC(pdf(DF_FAILED, {num(3.0), num(3.0)}, {})), 1.0);
  EXPECT_EQ(RFUNC(pdf(DF_IMMUNE, {num(3.0), num(4.0), num(0.0), num(3.5)}, {})), 1.0);
  EXPECT_EQ(RFUNC(pdf(DF_IMMUNE, {num(3.0), num(4.0)}, {})), 0.0);
  // FDEPLETE with DELTA 0: ln C(N0, NA) + (N0 - NA) ln(1 - e^(-l a)) - NA l a.
  const double l = 0.3;
  double want = std::log(120.0) + 7 * std::log(1 - std::exp(-l * 2)) - 3 * l * 2;  // C(10, 3)
  EXPECT_TRUE(near(RFUNC(pdf(DF_FDEPLETE, {num(2.0), num(3.0), num(0.0)},
                             {num(10.0), num(4.0), num(l)})),
                   want, 1e-13));
  // With the flag, SM = NM/N0 = 0.4.
  const double sa = std::exp(-l * 2), sm = 0.4;
  want = std::log(120.0) + 7 * std::log(1 - sa) + 3 * std::log((sa - sm) / (1 - sm));
  EXPECT_TRUE(near(RFUNC(pdf(DF_FDEPLETE, {num(2.0), num(3.0), num(1.0)},
                             {num(10.0), num(4.0), num(l)})),
                   want, 1e-12));
  // ATRESIA: exponential with rate R N e^(-A R); age and t(open) only is
  // censored at t(open).
  const double lam = 0.5 * 3 * std::exp(-1.0 * 0.5);
  EXPECT_TRUE(near(RFUNC(pdf(DF_ATRESIA, {num(1.0), num(2.0), num(2.0)}, {num(0.5), num(3.0)})),
                   lam * std::exp(-lam * 2), 1e-13));
  EXPECT_TRUE(near(RFUNC(pdf(DF_ATRESIA, {num(1.0), num(2.0)}, {num(0.5), num(3.0)})),
                   std::exp(-lam * 2), 1e-13));
  // BIVNORMAL with correlation 0: a rectangle is the product of the margins
  // (to the bivariate routine's accuracy).
  FUNC_PTR bv = pdf(DF_BIVNORMAL, {num(-0.5), num(0.2), num(1.0), num(1.5)},
                    {num(0.0), num(1.0), num(0.5), num(2.0), num(0.0)});
  auto Phi = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
  want = (Phi(1.0) - Phi(-0.5)) * (Phi(0.5) - Phi(-0.15));
  EXPECT_TRUE(near(RFUNC(bv), want, 1e-5)) << RFUNC(bv) << " want " << want;
  // A PDF term widens to complex.
  SCOMPLEX z = CXFUNC(pdf(DF_NORMAL, {num(1.0)}, {num(0.0), num(1.0)}));
  EXPECT_TRUE(near(z.R, 0.24197072451914337, 1e-14));
  EXPECT_EQ(z.I, 0.0);
}

TEST_F(Likelihood, BadTermsEndWithTheirMessages) {
  FUNC_PTR fd = pdf(DF_FDEPLETE, {num(2.0), num(3.0)}, {num(10.0), num(4.0), num(0.3)});
  EXPECT_EXIT({ dup2(2, 1); RFUNC(fd); }, ::testing::ExitedWithCode(1),
              "Error \\(funct\\): Not enough variables are passed to FDEPLETE.  3 needed");
  FUNC_PTR q = pdf(DF_STERILE, {num(0.5)}, {}, nullptr, P_QUANT);
  EXPECT_EXIT({ dup2(2, 1); RFUNC(q); }, ::testing::ExitedWithCode(1),
              "Error \\(funct\\): Cannot call QUANTILE function for STERILE");
  FUNC_PTR qp = pdf(DF_NORMAL, {num(1.5)}, {num(0.0), num(1.0)}, nullptr, P_QUANT);
  EXPECT_EXIT({ dup2(2, 1); RFUNC(qp); }, ::testing::ExitedWithCode(1), "QUANTILE probability");
}

TEST_F(Likelihood, TracesOfTheObservationEvaluator) {
  FUNC_PTR f = pdf(DF_NORMAL, {num(1.0), num(2.0)}, {num(0.0), num(1.0)});
  auto [st, out] = captured([&] {
    DEBUG = 50;
    RFUNC(f);
  });
  EXPECT_EQ(st, 0);
  // DF_DEBUG1, then the result line without a line end; the evaluator trace
  // (DEBUG above 10) follows the nodes bottom-up.
  EXPECT_NE(out.find("NORMAL ( 1.00000000 2.00000000|  0.00000000 1.00000000)\n"), std::string::npos)
      << out;
  // S(1) - S(2) = 0.135905...
  EXPECT_NE(out.find("NORMAL=0.1359 leftt=1.0000 rightt=0.0000 "), std::string::npos) << out;
}


// ---- the one distribution list -----------------------------------------------

TEST_F(Likelihood, TheDistributionListCoversTheTableWithItsArity) {
  int listed = 0;
  for (int c = DF_ALPHA; c <= DF_ZIPF; c++) {
    const DF_TYPES f = DF_TYPES(c);
    const int n = df_list_arity(f);
    const bool own = f == DF_ATRESIA || f == DF_BIVNORMAL || f == DF_FAILED || f == DF_FDEPLETE ||
                     f == DF_IMMUNE || f == DF_STERILE;
    if (own) {
      EXPECT_EQ(n, -1) << DF_INFO[c].NAME;
      EXPECT_EQ(df_quantile_kind(f), DFQ_NONE);
      continue;
    }
    listed++;
    // UNIFORM and RECTANGULAR take their two bounds from the time values.
    const bool bounds = f == DF_UNIFORM || f == DF_RECTANGULAR;
    EXPECT_EQ(n, bounds ? 2 : DF_INFO[c].N) << DF_INFO[c].NAME;
    EXPECT_NE(df_quantile_kind(f), DFQ_NONE) << DF_INFO[c].NAME;
    EXPECT_EQ(df_quantile_kind(f) == DFQ_QK, DF_INFO[c].IS_DISC && f != DF_NEGHYPERGEOMETRIC &&
                                                 f != DF_POLYAEGGENBERGER && f != DF_THOMAS &&
                                                 f != DF_BERNOULLITRIAL)
        << DF_INFO[c].NAME;
  }
  EXPECT_EQ(listed, 78);
}

}  // namespace
