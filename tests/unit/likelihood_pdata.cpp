// PDATA (estimate/likelihood_pdata.cpp): the worker processes against DATA
// bit for bit, once per evaluation and kept for a session, with their
// errors, traps, per-row arrays, random draws, output and ends.
#include "tests/unit/likelihood_fixture.h"

namespace {

using namespace likelihood_test;

// ---- PDATA -------------------------------------------------------------------

TEST_F(Likelihood, PdataEqualsDataBitForBitOnOneTwoAndEightWorkers) {
  const std::string rows = censored_rows(2000);
  DATA_VARS_PTR d = read("DATA pt FIELD 1 pcens FIELD 2 FREQ FIELD 3 END", rows);
  SYM_PTR a = real("lik_pa", 2.6), b = real("lik_pb", 1.4);
  FUNC_PTR row = weibull_row(a, b, "pt", "pcens");
  std::vector<double> il0(2001), fr0(2001);
  d->ILIK = il0.data(), d->FREQ = fr0.data();
  const double want = RFUNC(data_part(row, DATF_SUMLL));
  pdata_min_rows = 0;
  for (int n : {1, 2, 8}) {
    pdata_workers = n;
    std::vector<double> il(2001, -1), fr(2001, -1);
    d->ILIK = il.data(), d->FREQ = fr.data();
    const double got = RFUNC(data_part(row, DATF_SUMLL, P_PDATA));
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << n << " workers: " << got << " " << want;
    EXPECT_EQ(std::memcmp(il.data() + 1, il0.data() + 1, 2000 * sizeof(double)), 0) << n;
    EXPECT_EQ(std::memcmp(fr.data() + 1, fr0.data() + 1, 2000 * sizeof(double)), 0) << n;
    EXPECT_EQ(DATA_IDX, 2001);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker outlived PDATA";
  }
  d->ILIK = d->FREQ = nullptr;
  pdata_workers = 0;
  pdata_min_rows = 500000;
}

// Without a frequency variable the workers send one value a row where the
// total reads only LL or only L; the per-row arrays must still match DATA's.
TEST_F(Likelihood, PdataWithoutFrequenciesEqualsDataInEveryMode) {
  std::string rows;
  for (int i = 1; i <= 600; i++) {
    char b[80];
    std::snprintf(b, sizeof b, "%.6f %d\n", 0.05 + std::fmod(i * 0.7312, 6.0), i % 3 == 0);
    rows += b;
  }
  DATA_VARS_PTR d = read("DATA qt FIELD 1 qcens FIELD 2 END", rows);
  SYM_PTR a = real("lik_qa", 2.6), b = real("lik_qb", 1.4);
  FUNC_PTR row = weibull_row(a, b, "qt", "qcens");
  pdata_min_rows = 0;
  for (uint8_t mode : {DATF_SUMLL, DATF_SUM, DATF_PROD}) {
    std::vector<double> il0(601), fr0(601);
    d->ILIK = il0.data(), d->FREQ = fr0.data();
    const double want = RFUNC(data_part(row, mode));
    for (int n : {2, 8}) {
      pdata_workers = n;
      std::vector<double> il(601, -1), fr(601, -1);
      d->ILIK = il.data(), d->FREQ = fr.data();
      const double got = RFUNC(data_part(row, mode, P_PDATA));
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << int(mode) << "/" << n << ": " << got;
      EXPECT_EQ(std::memcmp(il.data() + 1, il0.data() + 1, 600 * sizeof(double)), 0) << int(mode) << "/" << n;
      EXPECT_EQ(std::memcmp(fr.data() + 1, fr0.data() + 1, 600 * sizeof(double)), 0) << int(mode) << "/" << n;
      EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker outlived PDATA";
    }
  }
  d->ILIK = d->FREQ = nullptr;
  pdata_workers = 0;
  pdata_min_rows = 500000;
}

TEST_F(Likelihood, AWorkerErrorIsReportedOnceWithDataText) {
  std::string rows;
  for (int i = 1; i <= 400; i++) rows += std::to_string(i) + "\n";
  read("DATA k FIELD 1 END", rows);
  // Row 301 takes the square root of a negative number: a math error.
  FUNC_PTR e = parse("SQRT(300.5 - k)");
  auto serial = captured([&] { RFUNC(data_part(e, DATF_SUM)); });
  ASSERT_NE(serial.second.find("Error"), std::string::npos) << serial.second;
  pdata_min_rows = 0;
  for (int n : {2, 8}) {
    pdata_workers = n;
    auto par = captured([&] { RFUNC(data_part(e, DATF_SUM, P_PDATA)); });
    EXPECT_EQ(par.second, serial.second) << n << " workers";
    EXPECT_EQ(par.first, serial.first) << n << " workers";
  }
  pdata_workers = 0;
  pdata_min_rows = 500000;
}

// Within a session the workers are forked once and kept: each evaluation
// sends them the parameter values and equals DATA bit for bit; statements
// run between evaluations that change nothing they copied keep them,
// another mode starts new ones, the session's end reaps them all.
TEST_F(Likelihood, KeptWorkersMatchDataAcrossEvaluationsAndEndWithTheSession) {
  const std::string rows = censored_rows(1500);
  DATA_VARS_PTR d = read("DATA kt FIELD 1 kcens FIELD 2 FREQ FIELD 3 END", rows);
  SYM_PTR a = real("lik_ka", 2.6), b = real("lik_kb", 1.4);
  FUNC_PTR row = weibull_row(a, b, "kt", "kcens");
  var("lik_knoop", S_REAL_);
  source("lik_knoop = 0");
  STATEMENT_PTR h = nullptr, t = nullptr;
  GET_A_STATEMENT(h, t);
  pdata_min_rows_kept = 0;
  for (int n : {2, 8}) {
    pdata_workers = n;
    pdata_session_begin();
    const int64_t forks = pdata_forks;
    // The per-row arrays stay asked for throughout (asking for them or not
    // is part of what kept workers are started for).
    std::vector<double> il0(1501), il(1501, -1), fr(1501, -1);
    for (double av : {2.6, 1.9, 3.3}) {
      PUT_R_VALUE(a, 1, av);
      d->ILIK = il0.data();
      const double want = RFUNC(data_part(row, DATF_SUMLL));
      d->ILIK = il.data(), d->FREQ = fr.data();
      const double got = RFUNC(data_part(row, DATF_SUMLL, P_PDATA));
      EXPECT_TRUE(same_bits(got, want)) << n << " workers, a " << av << ": " << got << " " << want;
      EXPECT_EQ(std::memcmp(il.data() + 1, il0.data() + 1, 1500 * sizeof(double)), 0) << n;
      EXPECT_EQ(DATA_IDX, 1501);
    }
    EXPECT_EQ(pdata_forks - forks, n) << "forked once for three evaluations";
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), 0) << "the kept workers wait for work";
    // A statement run before each evaluation (as PREITER runs them) that
    // changes nothing the workers copied: they are kept.
    for (int i = 1; i <= 2; i++) {
      RUN_STATEMENTS(h, false);
      const double after = RFUNC(data_part(row, DATF_SUMLL, P_PDATA));
      EXPECT_TRUE(same_bits(after, RFUNC(data_part(row, DATF_SUMLL))));
      EXPECT_EQ(pdata_forks - forks, n);
      EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), 0) << "the kept workers wait for work";
    }
    const double again = RFUNC(data_part(row, DATF_SUMLL, P_PDATA));
    EXPECT_EQ(pdata_forks - forks, n);
    EXPECT_TRUE(same_bits(again, RFUNC(data_part(row, DATF_SUMLL))));
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), 0) << "the kept workers wait for work";
    const double sum = RFUNC(data_part(row, DATF_SUM, P_PDATA));
    EXPECT_EQ(pdata_forks - forks, 2 * n) << "another mode: new workers";
    EXPECT_TRUE(same_bits(sum, RFUNC(data_part(row, DATF_SUM))));
    pdata_session_end();
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker outlived its session";
    d->ILIK = d->FREQ = nullptr;
  }
  PUT_R_VALUE(a, 1, 2.6);
  pdata_workers = 0;
  pdata_min_rows_kept = 10000;
}

// A kept worker's run-time error is reported once by the parent with the
// text DATA gives, and ends the run as DATA's does.
TEST_F(Likelihood, AKeptWorkerErrorIsReportedOnceWithDataText) {
  std::string rows;
  for (int i = 1; i <= 400; i++) rows += std::to_string(i) + "\n";
  read("DATA kk FIELD 1 END", rows);
  // Row 301 on: PWR(0, 0), undefined.
  SYM_PTR z = real("lik_kz", 0.0), one = real("lik_kone", 1.0);
  FUNC_PTR e = parse("IF kk > 300 THEN 1 ELSE kk END");
  e->ARG[2].F = param(z, FORM_POWER, {{parse("kk - kk"), param(one, FORM_REAL)}});
  auto serial = captured([&] { RFUNC(data_part(e, DATF_SUM)); });
  ASSERT_NE(serial.second.find("0^0"), std::string::npos) << serial.second;
  pdata_min_rows_kept = 0;
  for (int n : {2, 8}) {
    pdata_workers = n;
    auto par = captured([&] {
      pdata_session_begin();
      RFUNC(data_part(e, DATF_SUM, P_PDATA));
    });
    EXPECT_EQ(par.second, serial.second) << n << " workers";
    EXPECT_EQ(par.first, serial.first) << n << " workers";
  }
  pdata_workers = 0;
  pdata_min_rows_kept = 10000;
}

// What a kept worker copied when it was forked and the parent changes
// without a statement: the floating-point traps (the limits' searches turn
// them off around their evaluations) and the per-row arrays (with them the
// product modes log each row). Both reach the workers.
TEST_F(Likelihood, KeptWorkersFollowTheTrapsAndThePerRowArrays) {
  std::string rows;
  for (int i = 1; i <= 800; i++) rows += std::to_string(0.5 + 0.001 * i) + "\n";
  DATA_VARS_PTR d = read("DATA kvv FIELD 1 END", rows);
  SYM_PTR big = real("lik_kbig", 1.0);
  FUNC_PTR e = parse("kvv * lik_kbig");
  pdata_min_rows_kept = 0;
  pdata_workers = 4;
  auto [st, out] = captured([&] {
    pdata_session_begin();
    (void)RFUNC(data_part(e, DATF_SUM, P_PDATA));  // starts the workers, traps on
    PUT_R_VALUE(big, 1, 1e308);                    // kvv * 1e308 overflows
    fenv_t env;
    feholdexcept(&env);
    const double got = RFUNC(data_part(e, DATF_SUM, P_PDATA));
    const double want = RFUNC(data_part(e, DATF_SUM));
    fesetenv(&env);
    std::printf("%d %d\n", same_bits(got, want), int(std::isinf(got)));
    PUT_R_VALUE(big, 1, 1.0);
    // PROD: started without per-row arrays, then asked for them.
    const int64_t forks = pdata_forks;
    (void)RFUNC(data_part(e, DATF_PROD, P_PDATA));
    std::vector<double> il0(801), il(801);
    d->ILIK = il0.data();
    const double pw = RFUNC(data_part(e, DATF_PROD));
    d->ILIK = il.data();
    const double pg = RFUNC(data_part(e, DATF_PROD, P_PDATA));
    std::printf("%d %d %d\n", same_bits(pg, pw),
                std::memcmp(il.data() + 1, il0.data() + 1, 800 * sizeof(double)) == 0,
                int(pdata_forks - forks));
    d->ILIK = nullptr;
    pdata_session_end();
  });
  EXPECT_EQ(st, 0);
  EXPECT_EQ(out, "1 1\n1 1 4\n");  // per-row arrays travel with each request
  pdata_workers = 0;
  pdata_min_rows_kept = 10000;
}

// A run-time fault met by every block reads once, as DATA's, whether the
// workers are kept or started for the evaluation.
TEST_F(Likelihood, AFaultInEveryBlockReadsOnce) {
  std::string rows;
  for (int i = 1; i <= 400; i++) rows += std::to_string(i) + "\n";
  read("DATA kf FIELD 1 END", rows);
  FUNC_PTR e = parse("kf / (kf - kf)");
  auto run = [&](PART_TYPES part, bool session) {
    return captured([&] {
      dup2(1, 2);  // standard error read with the output
      ZAV_INIT_TRAPS();
      if (session) pdata_session_begin();
      RFUNC(data_part(e, DATF_SUM, part));
    });
  };
  const auto serial = run(P_DATA, false);
  ASSERT_NE(serial.second.find("Run-time fault: floating-point division by zero"), std::string::npos)
      << serial.second;
  pdata_min_rows = pdata_min_rows_kept = 0;
  pdata_workers = 8;
  for (bool session : {false, true}) {
    const auto par = run(P_PDATA, session);
    EXPECT_EQ(par.second, serial.second) << (session ? "kept" : "per evaluation");
    EXPECT_EQ(par.first, serial.first);
  }
  pdata_workers = 0;
  pdata_min_rows = 500000;
  pdata_min_rows_kept = 10000;
}

// Two PDATA parts in one run: the first keeps its workers, the second runs
// as outside a session (in-process here), so neither restarts the other's.
TEST_F(Likelihood, TwoPartsDoNotRestartEachOthersWorkers) {
  std::string rows;
  for (int i = 1; i <= 1200; i++) rows += std::to_string(0.5 + 0.001 * i) + "\n";
  read("DATA k2 FIELD 1 END", rows);
  FUNC_PTR first = parse("k2 * 2"), second = parse("k2 + 1");
  pdata_min_rows_kept = 0;  // one CPU a worker, the per-evaluation threshold kept
  const int32_t n = pdata_worker_count(1200, true);
  pdata_session_begin();
  const int64_t forks = pdata_forks;
  for (int i = 0; i < 3; i++) {
    EXPECT_TRUE(same_bits(RFUNC(data_part(first, DATF_SUM, P_PDATA)),
                          RFUNC(data_part(first, DATF_SUM))));
    EXPECT_TRUE(same_bits(RFUNC(data_part(second, DATF_SUM, P_PDATA)),
                          RFUNC(data_part(second, DATF_SUM))));
  }
  pdata_session_end();
  EXPECT_EQ(pdata_forks - forks, n > 1 ? n : 0);
  pdata_min_rows_kept = 10000;
}

// A row expression that draws random numbers runs in one process: the
// draws come from the one generator in row order, as DATA takes them.
TEST_F(Likelihood, RandomDrawsKeepPdataInOneProcess) {
  std::string rows;
  for (int i = 1; i <= 900; i++) rows += std::to_string(i) + "\n";
  read("DATA kr FIELD 1 END", rows);
  FUNC_PTR e = parse("kr + RAND");
  pdata_min_rows = 0;
  pdata_workers = 4;
  const int64_t forks = pdata_forks;
  RANDSEED = 5;
  (void)RFUNC(parse("RAND"));  // the setting taken: the generator now restarts only by SEED
  SEED(5);
  const double want = RFUNC(data_part(e, DATF_SUM));
  SEED(5);
  const double got = RFUNC(data_part(e, DATF_SUM, P_PDATA));
  EXPECT_TRUE(same_bits(got, want)) << got << " " << want;
  EXPECT_EQ(pdata_forks, forks);
  pdata_workers = 0;
  pdata_min_rows = 500000;
}

// An end of the program while workers are kept (an error, HALT) stops and
// reaps them before the program ends: none is left to the system. The test
// process takes in the orphans of its children (a subreaper), so a worker
// the ending program left behind would come to it.
TEST_F(Likelihood, KeptWorkersEndWithTheProgram) {
  std::string rows;
  for (int i = 1; i <= 600; i++) rows += std::to_string(0.5 + 0.001 * i) + "\n";
  read("DATA kh FIELD 1 END", rows);
  FUNC_PTR e = parse("kh * 2");
  pdata_min_rows_kept = 0;
  pdata_workers = 4;
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  auto [st, out] = captured([&] {
    pdata_session_begin();
    std::printf("%g\n", RFUNC(data_part(e, DATF_SUM, P_PDATA)));
    ZAV_END(0);  // as HALT ends it, the session open
  });
  EXPECT_EQ(st, 0);
  EXPECT_EQ(out, "960.6\n");
  int left = 0;
  for (int i = 0; i < 50; i++) {  // a left worker dies of its parent's end, then comes here
    const pid_t w = waitpid(-1, nullptr, WNOHANG);
    if (w < 0) break;
    if (w > 0) left++;
    else usleep(20000);
  }
  EXPECT_EQ(left, 0) << "workers outlived the program";
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  pdata_workers = 0;
  pdata_min_rows_kept = 10000;
}

// A worker folds no total of its own: a block's partial product can
// overflow where the whole one does not (1e-300 in block 1, 1e350 in
// block 2, 1e50 in all).
TEST_F(Likelihood, WorkersLeaveTheTotalToTheParent) {
  std::string rows;
  for (int i = 1; i <= 3000; i++)
    rows += (i <= 30 ? "1e-10\n" : (i > 1500 && i <= 1535) ? "1e10\n" : "1\n");
  read("DATA kp FIELD 1 END", rows);
  FUNC_PTR e = parse("kp");
  const double want = RFUNC(data_part(e, DATF_PROD));
  EXPECT_TRUE(near(want, 1e50, 1e-12)) << want;
  pdata_min_rows = 0;
  pdata_workers = 2;
  EXPECT_TRUE(same_bits(RFUNC(data_part(e, DATF_PROD, P_PDATA)), want));
  pdata_min_rows_kept = 0;
  pdata_session_begin();
  EXPECT_TRUE(same_bits(RFUNC(data_part(e, DATF_PROD, P_PDATA)), want));
  pdata_session_end();
  pdata_workers = 0;
  pdata_min_rows = 500000;
  pdata_min_rows_kept = 10000;
}

// What a worker writes through the program's output file reaches that file,
// in row order and as DATA's would, where the output file is not standard
// output; standard output gets what DATA gives it.
TEST_F(Likelihood, WorkerTextGoesWhereDataSends) {
  std::string rows;
  for (int i = 1; i <= 200; i++) rows += std::to_string(i % 50 == 0 ? 1 : 0) + "\n";
  read("DATA kw FIELD 1 END", rows);
  real("lik_kwx", 0.0);
  // Rows with kw = 1 print the root search's warning (three iterations are
  // too few for its tolerance).
  FUNC_PTR e = parse("IF kw > 0 THEN FINDZERO lik_kwx (0, 2, 1e-5, 3) lik_kwx*lik_kwx - 2 END ELSE 1.0 END");
  const std::string report = ::testing::TempDir() + std::to_string(getpid()) + "_lik_report.txt";
  auto run = [&](PART_TYPES part, bool session) {
    auto out = captured([&] {
      source("OPENWRITE(FOUTPUT, '" + report + "')");
      STATEMENT_PTR h = nullptr, t = nullptr;
      GET_A_STATEMENT(h, t);
      RUN_STATEMENTS(h, false);
      if (session) pdata_session_begin();
      RFUNC(data_part(e, DATF_SUM, part));
      TF_FLUSH_ALL();
    });
    std::ifstream in(report);
    std::stringstream got;
    got << in.rdbuf();
    return std::make_pair(out, got.str());
  };
  const auto serial = run(P_DATA, false);
  std::string four;
  for (int i = 0; i < 4; i++) four += "Warning: FINDZERO reached max iterations\n";
  ASSERT_EQ(serial.second, four);
  pdata_min_rows = pdata_min_rows_kept = 0;
  pdata_workers = 4;
  for (bool session : {false, true}) {
    const auto par = run(P_PDATA, session);
    EXPECT_EQ(par, serial) << (session ? "kept" : "per evaluation");
  }
  std::remove(report.c_str());
  pdata_workers = 0;
  pdata_min_rows = 500000;
  pdata_min_rows_kept = 10000;
}

}  // namespace
