// The quantile parts (estimate/quantile.cpp) against R's q-functions, and
// their edge cases.
#include "tests/unit/likelihood_fixture.h"

namespace {

using namespace likelihood_test;

// ---- quantiles ---------------------------------------------------------------

TEST_F(Likelihood, QuantilesMatchRsQFunctions) {
  auto rows = num_test::read_csv("likelihood_q.csv");
  for (const auto& c : rows) {
    DF_TYPES code = code_of(c[0]);
    std::vector<FUNC_PTR> p;
    for (int j = 0; j < DF_INFO[code].N; j++) p.push_back(num(c[2 + j]));
    FUNC_PTR q = pdf(code, {num(c[1])}, p, nullptr, P_QUANT);
    const double x = RFUNC(q);
    const df_qkind kind = df_quantile_kind(code);
    PARAM_ARRAY_TYPE P{};
    for (int j = 0; j < DF_INFO[code].N; j++) P[j + 1] = std::stod(c[2 + j]);
    const double pr = std::stod(c[1]);
    if (c[5].find("NA") == std::string::npos) {
      const double want = std::stod(c[5]);
      // The closed forms to the library's inverse normal and chi-square (about
      // 1e-8), the root searches to FIND_EPS, the counts exactly.
      const double tol = kind == DFQ_QF ? 1e-7 : kind == DFQ_QK ? 0.0 : 1e-4;
      EXPECT_TRUE(std::fabs(x - want) <= tol * (1 + std::fabs(want)))
          << c[0] << " p = " << c[1] << ": " << x << " want " << want;
    }
    if (kind == DFQ_QR) {
      EXPECT_NEAR(STD_SDF(code, x, P, 1.0), 1 - pr, 1e-5) << c[0] << " p = " << c[1];
    }
    // PPDF is the density there, QDF its reciprocal, PHAZARD density over 1 - p.
    if (kind != DFQ_QK) {
      const double f = STD_PDF(code, x, P, 1.0);
      EXPECT_TRUE(near(RFUNC(pdf(code, {num(c[1])}, p, nullptr, P_PPDF)), f, 1e-12)) << c[0];
      EXPECT_TRUE(near(RFUNC(pdf(code, {num(c[1])}, p, nullptr, P_QDF)), 1 / f, 1e-12)) << c[0];
      EXPECT_TRUE(near(RFUNC(pdf(code, {num(c[1])}, p, nullptr, P_PHAZARD)), f / (1 - pr), 1e-12))
          << c[0];
    }
  }
}

TEST_F(Likelihood, QuantileEdgeCases) {
  auto q = [](DF_TYPES code, std::vector<FUNC_PTR> s, std::vector<FUNC_PTR> p,
              PART_TYPES part = P_QUANT) { return RFUNC(pdf(code, s, p, nullptr, part)); };
  EXPECT_DOUBLE_EQ(q(DF_EXPO, {num(0.5)}, {num(2.0)}), std::log(2.0) / 2);
  EXPECT_NEAR(q(DF_EXPO, {num(0.5)}, {num(2.0)}, P_PPDF), 1.0, 1e-15);
  EXPECT_NEAR(q(DF_EXPO, {num(0.5)}, {num(2.0)}, P_QDF), 1.0, 1e-15);
  EXPECT_NEAR(q(DF_EXPO, {num(0.5)}, {num(2.0)}, P_PHAZARD), 2.0, 1e-15);
  EXPECT_NEAR(q(DF_EXPO, {num(0.9)}, {num(2.0)}, P_PHAZARD), 2.0, 1e-13);
  EXPECT_EQ(q(DF_UNIFORM, {num(0.25), num(2.0), num(6.0)}, {}), 3.0);
  EXPECT_EQ(q(DF_UNIFORM, {num(0.25)}, {}), 0.25);
  EXPECT_EQ(q(DF_NORMAL, {num(1.0)}, {num(0.0), num(1.0)}, P_PHAZARD), INFPATTERN);
  EXPECT_EQ(q(DF_STERILE, {num(1.0)}, {}, P_PHAZARD), INFPATTERN);
  // GAUSSIAN comes from the root search, close to the closed form.
  EXPECT_NEAR(q(DF_GAUSSIAN, {num(0.5)}, {num(4.0), num(1.0)}), 4.0, 1e-5);
  // Bounds: the quantile of the truncated law, by conditioning by hand:
  // NORMAL(0, 1) on [0, 100] at p = 0.5 is Phi^-1(0.5 + 0.5 * 0.5) = 0.6744897501960817.
  EXPECT_NEAR(q(DF_NORMAL, {num(0.5), num(0.0), num(100.0)}, {num(0.0), num(1.0)}),
              0.6744897501960817, 1e-8);
  // A hazard multiplier H: S(x)^H = 1 - p, so x = S^-1((1 - p)^(1/H)); EXPO
  // rate 2 under H = 3 is EXPO rate 6.
  FUNC_PTR hq = pdf(DF_EXPO, {num(0.3)}, {num(2.0)}, num(3.0), P_QUANT);
  EXPECT_NEAR(RFUNC(hq), -std::log(0.7) / 6, 1e-15);
  // With an iteration limit of 3 the search stops with the warning.
  auto [st, out] = captured([&] {
    RFUNC(pdf(DF_GAUSSIAN, {num(0.3), nullptr, nullptr, nullptr, parse("3")},
              {num(4.0), num(1.0)}, nullptr, P_QUANT));
  });
  EXPECT_EQ(out, "Warning: solvequantile reached max iterations\n");
}

// The root search without a criterion of its own runs to the quantile's
// last digits at any scale and in either tail; a criterion given in slot 4 is
// the search's absolute tolerance, as before.
TEST_F(Likelihood, RootSearchQuantilesKeepTheirDigits) {
  auto q = [](DF_TYPES code, std::vector<FUNC_PTR> s, std::vector<FUNC_PTR> p) {
    return RFUNC(pdf(code, s, p, nullptr, P_QUANT));
  };
  // COMPOUNDEXTREME, S = (A / (A + B e^(T/B)))^C, inverts in closed form:
  // T = B ln(A ((1 - p)^(-1/C) - 1) / B). A scale of 1e-10 stopped the run
  // once the search widened in steps of 1, 2, 4, ...
  for (double p : {1e-200, 1e-9, 0.25, 0.5, 0.99, 1 - 1e-12}) {
    const double A = 2, B = 1e-10, C = 3;
    const double want = B * std::log(A * std::expm1(-std::log1p(-p) / C) / B);
    EXPECT_NEAR(q(DF_COMPOUNDEXTREME, {num(p)}, {num(A), num(B), num(C)}), want, 1e-12 * std::fabs(want))
        << p;
  }
  // LINEARHAZARD, cumulative hazard A t + B t^2 / 2: at p = 1e-300 the
  // quantile is 1e-300 / A to every digit (the lower side is the small one).
  EXPECT_NEAR(q(DF_LINEARHAZ, {num(1e-300)}, {num(4.0), num(1.0)}), 2.5e-301, 1e-12 * 2.5e-301);
  const double up = q(DF_LINEARHAZ, {num(1 - 1e-15)}, {num(4.0), num(1.0)});
  const double H = -std::log1p(-(1 - 1e-15));
  EXPECT_NEAR(up, 2 * H / (4.0 + std::sqrt(16.0 + 2 * H)), 1e-12 * up);
  // A scale of 1e300: the steps run on to the top of the range (they
  // stopped at 1e300 and left the search without a bracket). R: qbeta(0.5,
  // 3, 2) / (1 - qbeta(0.5, 3, 2)) 1e300.
  const double big = q(DF_INVBETA2, {num(0.5)}, {num(3.0), num(2.0), num("1E300")});
  EXPECT_NEAR(big, 1.5925033174107471e300, 1e-12 * big);
  // T/(T + C) = 2.5e-600 at the quantile 1e-300 of shapes 1/2 and a scale of
  // 1e300, from the logarithms of the pair: (pi/2 1e-300)^2 1e300.
  const double tiny = q(DF_INVBETA2, {num(1e-300)}, {num(0.5), num(0.5), num("1E300")});
  EXPECT_NEAR(tiny, 2.4674011002723395e-300, 1e-10 * tiny);
  // A scale of 1e300 in the lower tail: the density at the root is below the
  // normal range (1e-316 for GAUSSIAN at 1e-16) and the tail 1e299 long; the
  // integral runs on e^(ln f - ln f(x)) out to 40 of it. R: qnorm 1e300, and
  // qgamma(1e-300, 2, 1e-300) for two equal rates.
  const double g300 = q(DF_GAUSSIAN, {num(1e-300)}, {num(0.0), num("1E300")});
  EXPECT_NEAR(g300, -3.7047096299361204e301, 1e-12 * 3.7e301);
  const double g16 = q(DF_GAUSSIAN, {num(1e-16)}, {num(0.0), num("1E300")});
  EXPECT_NEAR(g16, -8.2220822161304352e300, 1e-11 * 8.2e300);
  const double h2 = q(DF_HYPO2EXP, {num(1e-300)}, {num(1e-300), num(1e-300)});
  EXPECT_NEAR(h2, 1.4142135623730755e150, 1e-12 * h2);
  // A root below the normal range: the search ends within a few subnormal
  // steps of it, without running to its iteration limit (MAKEHAM, hazard
  // A + B e^(C t): t = p / A at p = 1e-300, A = 1e10).
  auto [st, out] = captured([&] {
    EXPECT_NEAR(q(DF_MAKEHAM, {num(1e-300)}, {num("1E10"), num(1e-300), num(1e-300)}), 1e-310, 1e-321);
  });
  EXPECT_EQ(out, "");
  // ASYMPTOTICRANGE at p = 1e-300 integrates its density out to where
  // 2 e^(-z/2) leaves the range (the density faulted there); R:
  // u K1(u) = 1e-300 for u = 2 e^(-z/2) to 2e-13 in its logarithm.
  const double ar = q(DF_ASYMPTOTICRANGE, {num(1e-300)}, {num(1e-300), num(0.001)});
  EXPECT_NEAR(ar, -0.011699436989395573, 1e-12 * 0.0117);
  // With a criterion of 0.1 the search may stop anywhere within it.
  const double loose = q(DF_GAUSSIAN, {num(0.3), nullptr, nullptr, num(0.1)}, {num(4.0), num(1.0)});
  EXPECT_NEAR(loose, 4.0 - 0.5244005127080407, 0.1);
}

}  // namespace
