// pdfs_domain: what the dispatchers (pdfs_std.cpp) and the row kernels
// (likelihood_flat.cpp) give where a law's parameters leave its domain
// (DF_DOMAIN, pdfs_domain.h): the point mass of a location-scale law at a
// scale of 0, or the run's end with an error naming the law and the
// parameter. A law outside its domain has no value: its formulas give a
// negative density, a survival above 1, a NaN or a division of 0 by 0.
#include "estimate/pdfs.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "platform/mstring.h"


namespace {

// The help's class of slot j of law F, in lower case, after m.
void class_name(MSTRING& m, DF_TYPES F, int j) {
  for (const char* c = PC_STR[DF_INFO[F].P_CLASS[j]]; *c; c++) m += char(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
}

// The error's end: "Bad WEIBULL shape (2nd) parameter should be > 0 but =
// -2.0E+000", the parameter named by the help's class of its slot.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void outside(DF_TYPES F, int j, double x, bool prob) {
  static const char* const NTH[] = {"", "1st", "2nd", "3rd", "4th", "5th", "6th"};
  const df_domain_row& r = DF_DOMAIN[F];
  MSTRING name(DF_INFO[F].NAME);
  name += ' ';
  if (r.word && (((r.mass | r.nonneg) >> j) & 1u)) name += r.word;
  else class_name(name, F, j);
  name += " (";
  name += NTH[j];
  name += ") parameter";
  if (prob) CHECKPROB(x, name);
  CHECKGT0(x, name);
  __builtin_unreachable();  // CHECKGT0 ends the run on any x not above 0
}

// Where the invalid-operation trap is held off (the matrix probes and the
// limit searches hold it, and their PDATA workers with them) a law outside
// its domain is an operation that would have trapped: its flag is raised
// and the value is NaN, so the probe finds the likelihood undefined there,
// as it does at an overflow, and the search goes on.
bool traps_held() { return (fegetexcept() & FE_INVALID) == 0; }
double invalid() {
  std::feraiseexcept(FE_INVALID);
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

double df_params_outside(DF_TYPES F, df_fn_kind K, double T, const PARAM_ARRAY_TYPE& P, double HAZ) {
  const df_domain_row& r = DF_DOMAIN[F];
  if (F == DF_POLYAEGGENBERGER && !polya_contagion_inside(P)) {
    if (traps_held()) return invalid();
    MSTRING m("Bad POLYAEGGENBERGER contagion (3rd) parameter should be > -1/(N - 1) but = ");
    m += REALSTRING(P[3], 2, 8);
    MATHERROR(m);
  }
  int at0 = 0;  // the slot of a scale at 0
  for (int j = 1; j <= 6; j++) {
    const double x = P[j];
    if ((r.pos >> j) & 1u) {
      if (x > 0.0) continue;
      if ((r.mass >> j) & 1u && x == 0.0) {
        at0 = j;
        continue;
      }
    } else if ((r.nonneg >> j) & 1u) {
      if (x >= 0.0) continue;
    } else if ((r.prob >> j) & 1u) {
      if (x >= 0.0 && x <= 1.0) continue;
    } else {
      continue;
    }
    if (traps_held()) return invalid();
    outside(F, j, x, (r.prob >> j) & 1u);
  }
  // The point mass at m: S is 1 below it and 0 above it, at m the law's own
  // value there at any scale (1/2 for a symmetric law, 1 where its support
  // starts at m); the density 0 off m and the infinity sentinel at m.
  const double m = P[r.loc];
  PARAM_ARRAY_TYPE unit = P;
  unit[at0] = 1.0;
  const double s_at = T == m ? STD_SDF(F, m, unit, 1.0) : 0.0;
  const double S = T < m ? 1.0 : T > m ? 0.0 : s_at;
  const double sh = SDF(S, HAZ);
  const double f = T == m && HAZ > 0.0 ? INFPATTERN : 0.0;
  switch (K) {
    case DFK_PDF: return f;
    case DFK_SDF: return sh;
    case DFK_LNPDF: return masked_ln(f);
    case DFK_LNSDF: return masked_ln(sh);
    case DFK_CDF: return 1.0 - sh;
    case DFK_LNCDF: return masked_ln(1.0 - sh);
  }
  return sh;
}
