// likelihood_flat: the row expression of a DATA loop compiled, once per
// evaluation, into a flat form: a list of register operations run per row.
// The tree walk pays per row for what does not change between rows (the
// node kinds, the distribution row and argument count of each PDF term,
// each parameter's form and value, which of a symbol's storage rules apply);
// here that is worked out once, so a row costs the data reads, the
// operators and the distribution functions alone.
//
// Only expressions that cannot change anything while the rows run are
// compiled: leaves (scalar REAL and INTEGER identifiers), the four real
// operators and negation, IF with comparisons, PARAM and PDF nodes. So the
// parameters, settings and other non-data symbols keep their values through
// the loop, and are read into registers before the first row. A data
// variable is read from its column per row with the rule of GET_R_VALUE
// (element 1 past the column's length). The operations are the tree walk's in
// its order, calling the same routines (DIVIDE, apply_form, pdf_term), IF
// takes only the chosen branch (a branch never taken raises no error), so
// values and errors are the tree walk's bit for bit.
//
// A program that is one plain term over full columns (the common fit),
// with before it only its parameters' covariate forms, also gets a row
// kernel: a loop of its family's own over rows first..last, summing the
// rows' guarded logarithms or writing each row's value (row_kernel,
// below), the covariate forms fused into its rows. In the log mode a
// family with lanes (the lanes column of ZAV_DF_LIST) runs its rows in
// blocks, several rows a step in vector lanes (lane_blocks), from its log
// forms; a family with log forms but no lanes (a count law too) takes them
// row by row; each within 1e-13 of the tree walk's logarithm of the value rather
// than its bits. Every path of the log mode over a compiled program (the
// kernel over many rows, PDATA's blocks, the general loop row by row
// through flat_row_log) takes the same kernel, so DATA and PDATA stay
// equal bit for bit.
//
// Callers: data_rows (DATA, and PDATA's workers); PDATA_FUNC, which sends
// the registers to the workers it keeps between evaluations. Nothing here
// allocates once the scratch program has grown to the expression's size.
#include <algorithm>
#include <cassert>
#include <cfenv>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "estimate/estimate.h"
#include "estimate/likelihood.h"
#include "estimate/likelihood_memo.h"
#include "estimate/pdfs.h"
#include "front/init_zav.h"
#include "front/init_zav_ifn.h"
#include "front/symbolt.h"
#include "interp/funct_compare.h"
#include "numeric/exp_lanes.h"
#include "numeric/mathlib.h"
#include "numeric/problib.h"
#include "numeric/problib_discrete_lanes.h"
#include "numeric/problib_gammafam_lanes.h"
#include "numeric/problib_lifetime_lanes.h"
#include "numeric/problib_locscale_lanes.h"
#include "numeric/problib_normal_lanes.h"
#include "numeric/problib_weibull.h"
#include "platform/zavend.h"

namespace {

enum row_opcode : uint8_t {
  RO_ADD,     // dst := a + b
  RO_SUB,     // dst := a - b
  RO_MUL,     // dst := a * b
  RO_DIV,     // dst := DIVIDE(a, b)
  RO_NEG,     // dst := -a
  RO_MOVE,    // dst := a
  RO_JUMP,    // go to aux
  RO_UNLESS,  // go to aux unless (a code b), a real comparison
  RO_SELECT,  // dst := (a code b) ? register aux : register form (IF of two plain values)
  RO_MULADD,  // dst := a * b + register aux (a parameter's covariate sum, pair by pair)
  RO_FORM,    // dst := apply_form(form, a, b)
  RO_PDF,     // dst := the PDF term aux
  RO_TERM,    // dst := the PDF term aux, a plain one (row_pdf.plain), its close time
              // chosen in the term when it is an IF of two plain values
};

struct row_op {
  row_opcode op;
  uint8_t code;  // RO_UNLESS: the comparison code
  uint16_t dst, a, b;
  uint32_t aux;  // a jump target, the term of RO_PDF, RO_MULADD's sum so far,
                 // RO_SELECT's value when true
  int32_t form;  // RO_FORM: the form; RO_SELECT's value when false
};

// A data column read per row into a register: element r, or 1 past the
// column's length (GET_R_VALUE's rule for an older, shorter data set).
struct row_column {
  const void* p;
  uint32_t size;
  uint16_t reg;
};

// A PDF term's registers: absent time slots and parameters read register 0
// (0.0), an absent hazard multiplier register 1 (1.0).
struct row_pdf {
  DF_TYPES code;
  const DF_INFO_REC* info;
  bool standard;  // given to standard_type_term with four times and np parameters
  bool fixed;     // a standard type whose time support holds whatever the parameters
  // A plain term whose support the parameters give (SET_MIN_MAX_T per row).
  bool param_support;
  // A fixed-support type but the uniform ones, with at most two time
  // values: an exact, censored or interval observation, no window (a
  // count's steps are then a continuous type's).
  bool plain;
  // The close time an IF of two plain values (the select folded into the
  // term): x[2] := (reg[sel_a] sel_code reg[sel_b]) ? reg[sel_t] : reg[sel_f].
  bool select;
  uint8_t sel_code;
  uint16_t sel_a, sel_b, sel_t, sel_f;
  uint8_t nv, np;
  double min_t, max_t;  // that support, where fixed
  uint16_t x[9];
  uint16_t p[7];
  uint16_t haz;
  // A plain term's density and survival, resolved when it is compiled
  // (std_df_funcs): the calls STD_PDF and STD_SDF would make.
  std_df_fn pdf, sdf;
};

// A value a row kernel reads at row index i (row i + 1): p[i & m], a full
// column's element (m all ones) or a register that holds through the loop
// (m = 0).
struct kernel_value {
  const double* p;
  size_t m;
};

struct term_kernel;
// The covariates of a parameter the row kernels take into their rows.
constexpr int MAX_FUSED_COVARS = 8;
// The rows first..last of a program that is one plain term: the sum of the
// rows' guarded logarithms (out nil), or each row's guarded logarithm (log)
// or value into out[row - first].
using term_rows_fn = double (*)(const term_kernel& k, int32_t first, int32_t last, double* out,
                                bool log);

// A parameter of a covariate form fused into the rows: P[slot] =
// apply_form(form, p, xb), xb = x1 b1 + ... summed pair by pair as
// XFORM_PARAM sums them (none: xb = 0, the form of the value alone).
struct fused_param {
  int slot = 0;
  int32_t form = FORM_REAL;
  int ncov = 0;
  kernel_value p{};
  kernel_value x[MAX_FUSED_COVARS], b[MAX_FUSED_COVARS];
};

// A program that is one plain term (row_pdf.plain) over full columns, run
// by the kernel of its family: the term's slots as kernel values, its close
// time as a select, its support. The close time is (sa < sb and c_lt) or
// (sa = sb and c_eq) ? st : sf: the select folded into the term with its
// operands ordered so that two quiet comparisons cover the six (a > b is
// b < a, a >= b is b <= a, a <> b the select of a = b with its values
// swapped, each false with a NaN as compare_reals gives it), a close time
// given alone 0 = 0 ? x2, and with one time value the open time again.
struct term_kernel {
  term_rows_fn rows = nullptr;  // nil: the program has no kernel
  kernel_value x1;              // the open time
  kernel_value sa, sb, st, sf;  // the close time's select
  kernel_value p[7];            // P[1..np]
  kernel_value haz;
  bool c_lt, c_eq;
  bool varying;  // a parameter or the multiplier is a column
  size_t x1_rows = 0;  // the open time's column length, where it is a column
  double min_t, max_t;
  // The support from the parameters, per row (SET_MIN_MAX_T of cns): the
  // lanes leave it to the family's row, whose support test is a select.
  bool param_support = false;
  CONSTRAINT_TYPE cns = C_NONE;
  // The parameters of covariate forms, in the order the tree walk forms
  // them; fused_mask has bit j for P[j] among them.
  int nfused = 0;
  unsigned fused_mask = 0;
  fused_param fused[6];
  bool ln = false;  // the family's log forms serve the log modes
  // Where a sum's blocks of the grid go, each as it closes, or nil (the
  // total alone): row_kernel_blocks'.
  double* grid_out = nullptr;
};

constexpr uint32_t MAX_REGISTERS = 65535;
// Deeper expressions stay with the tree walk: the compiler's frames are
// larger than the evaluator's.
constexpr int MAX_DEPTH = 2000;

// The time constraints whose support is the same for every parameter value.
bool fixed_support(CONSTRAINT_TYPE c) {
  switch (c) {
    case C_GTZERO:
    case C_GEZERO:
    case C_PROB:
    case C_CORR:
    case C_GEONE:
    case C_SP3:
    case C_SP11:
    case C_SP15:
    case C_NONE: return true;
    default: return false;
  }
}

}  // namespace

struct row_program {
  std::vector<row_op> ops;
  // The data columns of REAL and INTEGER reads: "full" ones hold every row
  // of the loop, the others are read with the length rule.
  std::vector<row_column> full_reals, reals, ints;
  std::vector<double> reg;              // registers: 0 holds 0.0, 1 holds 1.0
  std::vector<row_pdf> pdfs;
  uint16_t result = 0;
  // The whole program one plain term giving the result (the common
  // likelihood row): run without the operation loop.
  bool single_term = false;
  // The result the last operation's term, reached by every row (no
  // jumps), of a family with log forms: the log modes take them there.
  bool ln_last = false;
  // Such a program over full columns: its rows by its family's kernel.
  term_kernel kernel;
  int32_t last = 0;  // the last row it was compiled for
};

namespace {

// The program of the current evaluation and the compiler's working lists:
// kept between evaluations so that their storage is reused.
row_program scratch;
std::vector<size_t> end_jumps;    // IF's jumps to its end, patched when it is known

// A symbol read as element 1 whatever the row: not a data variable, and
// with storage (a model's parameters live in its table's record).
inline bool plain_scalar(SYM_PTR s) {
  return s != nullptr && !(s->SPCL & SPSET(SP_ISDATA)) && GIVE_SYM_PTR(s) != nullptr;
}

// The compiler: each routine gives the register holding its node's value, or
// -1 where the node is outside the flat form.
struct COMPILER {
  row_program& p;
  int32_t last;  // the loop's last row

  int depth = 0;  // of the node being compiled: deep expressions go to the tree walk

  int new_reg(double v) {
    if (p.reg.size() >= MAX_REGISTERS) return -1;
    p.reg.push_back(v);
    return int(p.reg.size() - 1);
  }

  // A scalar identifier, read as RFUNC's leaf read does: an INTEGER node,
  // or a REAL node over an INTEGER symbol, reads 32-bit integers.
  int leaf(FUNC_PTR A) {
    SYM_PTR v = A->V;
    if (A->ARG != nullptr || v == nullptr || v->SUBDEF != nullptr) return -1;
    const void* q = GIVE_SYM_PTR(v);
    // D_IDX is the row number itself, which moves under the program.
    if (q == nullptr || q == static_cast<const void*>(&DATA_IDX)) return -1;
    const bool as_int = A->FTYPE == S_INTEGER || v->STYPE == S_INTEGER;
    if ((v->SPCL & SPSET(SP_ISDATA)) && !DATA_SQUASH) {
      int r = new_reg(0.0);
      if (r < 0) return -1;
      // Its observations (the statistics behind them are never a row's).
      const int32_t obs = data_obs(v);
      const row_column c{q, uint32_t(obs > 0 ? obs : 1), uint16_t(r)};
      if (as_int) p.ints.push_back(c);
      else if (uint32_t(last) <= c.size) p.full_reals.push_back(c);
      else p.reals.push_back(c);
      return r;
    }
    return new_reg(as_int ? double(*static_cast<const int32_t*>(q)) : *static_cast<const double*>(q));
  }

  int emit(row_opcode op, int a, int b) {
    if (a < 0 || b < 0) return -1;
    int d = new_reg(0.0);
    if (d < 0) return -1;
    p.ops.push_back(row_op{op, 0, uint16_t(d), uint16_t(a), uint16_t(b), 0, 0});
    return d;
  }

  // The value of a node in a real context (RFUNC's, and node_real's).
  int real(FUNC_PTR A) {
    if (A == nullptr || depth >= MAX_DEPTH) return -1;
    depth++;
    const int r = node(A);
    depth--;
    return r;
  }
  int node(FUNC_PTR A) {
    switch (A->FUNC) {
      case P_IDENT:
        if (A->FTYPE != S_REAL_ && A->FTYPE != S_INTEGER) return -1;
        return leaf(A);
      case P_IFN: return intrinsic(A);
      case P_IF: return choice(A);
      case P_PARAM: return param(A);
      case P_PDF: return pdf(A);
      default: return -1;
    }
  }

  int intrinsic(FUNC_PTR A) {
    if (A->FTYPE != S_REAL_) return -1;  // an integer operator wraps: the tree's
    const uint8_t c = uint8_t(A->SUBFUNC);
    if (A->NARGS == 1 && c == IFN_NEGATE) return emit(RO_NEG, real(A->ARG[1].F), 0);
    if (A->NARGS == 1 && c == IFN_SQR) {
      int a = real(A->ARG[1].F);
      return emit(RO_MUL, a, a);
    }
    if (A->NARGS != 2) return -1;
    row_opcode op;
    switch (c) {
      case IFN_ADD: op = RO_ADD; break;
      case IFN_SUBTRACT: op = RO_SUB; break;
      case IFN_MULTIPLY: op = RO_MUL; break;
      case IFN_DIVIDE: op = RO_DIV; break;
      default: return -1;
    }
    int a = real(A->ARG[1].F);
    if (a < 0) return -1;
    return emit(op, a, real(A->ARG[2].F));
  }

  // A comparison as BFUNC's cached shapes read it: real operands, or two
  // integer scalars; emits the jump to be patched and gives its index.
  long condition(FUNC_PTR C) {
    if (C == nullptr || C->FUNC != P_IFN || C->NARGS != 2 || !comparison_code(uint8_t(C->SUBFUNC)))
      return -1;
    int a, b;
    if (C->ATYPE == S_REAL_) {
      a = real(C->ARG[1].F);
      if (a < 0) return -1;
      b = real(C->ARG[2].F);
    } else if (C->ATYPE == S_INTEGER) {
      FUNC_PTR x = C->ARG[1].F, y = C->ARG[2].F;
      if (x->FUNC != P_IDENT || x->FTYPE != S_INTEGER || y->FUNC != P_IDENT || y->FTYPE != S_INTEGER)
        return -1;
      a = leaf(x);
      if (a < 0) return -1;
      b = leaf(y);
    } else {
      return -1;
    }
    if (b < 0) return -1;
    p.ops.push_back(row_op{RO_UNLESS, uint8_t(C->SUBFUNC), 0, uint16_t(a), uint16_t(b), 0, 0});
    return long(p.ops.size() - 1);
  }

  // Whether a node compiles to a register alone, with no operation: a
  // scalar identifier, or a parameter without covariates of the plain form.
  static bool plain(FUNC_PTR A) {
    if (A == nullptr) return false;
    if (A->FUNC == P_IDENT) return A->ARG == nullptr;
    if (A->FUNC != P_PARAM || A->NSLOTS != 2 || !A->ARG[1].F || !A->ARG[2].F) return false;
    SYM_PTR fs = A->ARG[1].F->V, ks = A->ARG[2].F->V;
    if (!plain_scalar(fs) || !plain_scalar(ks)) return false;
    const int32_t form = first_int(fs);
    return first_int(ks) == 0 && (form == FORM_REAL || form == FORM_UDF);
  }

  // IF c1 THEN v1 ELSEIF c2 THEN v2 ... ELSE v END: each branch moves its
  // value into the node's register and jumps to the end.
  int choice(FUNC_PTR A) {
    if (A->FTYPE != S_REAL_ || A->NARGS < 3 || A->NARGS % 2 == 0) return -1;
    FUNC_PTR c = A->ARG[1].F;
    if (A->NARGS == 3 && c && c->NARGS == 2 && plain(c->ARG[1].F) && plain(c->ARG[2].F) &&
        plain(A->ARG[2].F) && plain(A->ARG[3].F)) {
      // IF c THEN x ELSE y END of plain values: one select (reading both
      // registers costs nothing and raises nothing).
      long j = condition(c);
      if (j < 0) return -1;
      const int x = real(A->ARG[2].F), y = x < 0 ? -1 : real(A->ARG[3].F);
      const int d = y < 0 ? -1 : new_reg(0.0);
      if (d < 0) return -1;
      row_op& o = p.ops[size_t(j)];
      o.op = RO_SELECT;
      o.dst = uint16_t(d);
      o.aux = uint32_t(x);
      o.form = y;
      return d;
    }
    const int d = new_reg(0.0);
    if (d < 0) return -1;
    const size_t first_end = end_jumps.size();
    int i = 1;
    for (; i < A->NARGS; i += 2) {
      long j = condition(A->ARG[i].F);
      if (j < 0) return -1;
      int v = real(A->ARG[i + 1].F);
      if (v < 0) return -1;
      p.ops.push_back(row_op{RO_MOVE, 0, uint16_t(d), uint16_t(v), 0, 0, 0});
      end_jumps.push_back(p.ops.size());
      p.ops.push_back(row_op{RO_JUMP, 0, 0, 0, 0, 0, 0});
      p.ops[size_t(j)].aux = uint32_t(p.ops.size());
    }
    int v = real(A->ARG[i].F);
    if (v < 0) return -1;
    p.ops.push_back(row_op{RO_MOVE, 0, uint16_t(d), uint16_t(v), 0, 0, 0});
    for (size_t k = first_end; k < end_jumps.size(); k++) p.ops[end_jumps[k]].aux = uint32_t(p.ops.size());
    end_jumps.resize(first_end);
    return d;
  }

  // A parameter: its form and pair count are read now (they hold through the
  // loop), a plain one is its value's register.
  int param(FUNC_PTR A) {
    if (A->NSLOTS < 2 || A->ARG[1].F == nullptr || A->ARG[2].F == nullptr) return -1;
    SYM_PTR fs = A->ARG[1].F->V, ks = A->ARG[2].F->V, v = A->V;
    if (!plain_scalar(fs) || !plain_scalar(ks) || !plain_scalar(v)) return -1;
    const int32_t form = first_int(fs), k = first_int(ks);
    if (k < 0 || 2 + 2 * k != A->NSLOTS) return -1;
    const int pv = new_reg(first_real(v));
    if (pv < 0) return -1;
    if (k == 0 && (form == FORM_REAL || form == FORM_UDF)) return pv;
    // Pair by pair, as XFORM_PARAM sums them: x, b, then x b + the sum so
    // far (register 0 before the first), so a fault in one pair's product
    // comes before the next pair's slots run.
    int xb = 0;
    for (int32_t i = 1; i <= k; i++) {
      const int x = real(A->ARG[2 * i + 1].F);
      if (x < 0) return -1;
      const int b = real(A->ARG[2 * i + 2].F);
      if (b < 0) return -1;
      const int sum = new_reg(0.0);
      if (sum < 0) return -1;
      p.ops.push_back(row_op{RO_MULADD, 0, uint16_t(sum), uint16_t(x), uint16_t(b), uint32_t(xb), 0});
      xb = sum;
    }
    const int d = new_reg(0.0);
    if (d < 0) return -1;
    p.ops.push_back(row_op{RO_FORM, 0, uint16_t(d), uint16_t(pv), uint16_t(xb), 0, form});
    return d;
  }

  // A PDF term, its slots in CALLPDF's order: times, parameters, hazard.
  int pdf(FUNC_PTR A) {
    const DF_TYPES code = DF_TYPES(A->SUBFUNC);
    if (A->FTYPE != S_REAL_ || code <= DF_UNDEF || code >= DF_END) return -1;
    row_pdf t{};
    t.code = code;
    t.info = &DF_INFO[code];
    t.standard = standard_term(code);
    t.fixed = t.standard && fixed_support(t.info->T_CNS);
    if (t.fixed) {
      PARAM_ARRAY_TYPE none{};
      SET_MIN_MAX_T(t.info->T_CNS, none, t.min_t, t.max_t);
    }
    const int nt = t.info->N_TIME, np = t.info->N;
    t.np = uint8_t(np);
    if (A->NARGS < nt + np + (t.info->HASHAZ ? 1 : 0)) return -1;
    const ARG_SLOT* a = A->ARG;
    for (int i = 1; i <= nt; i++) {
      if (a[i].F == nullptr) continue;
      int r = real(a[i].F);
      if (r < 0) return -1;
      t.x[i] = uint16_t(r);
      t.nv++;
    }
    for (int j = 1; j <= np; j++) {
      if (a[nt + j].F == nullptr) continue;
      int r = real(a[nt + j].F);
      if (r < 0) return -1;
      t.p[j] = uint16_t(r);
    }
    t.haz = 1;
    if (t.info->HASHAZ && a[nt + np + 1].F) {
      int r = real(a[nt + np + 1].F);
      if (r < 0) return -1;
      t.haz = uint16_t(r);
    }
    const int d = new_reg(0.0);
    if (d < 0) return -1;
    t.plain = t.standard && code != DF_UNIFORM && code != DF_RECTANGULAR && t.nv <= 2 &&
              std_df_funcs(code, t.pdf, t.sdf);
    t.param_support = t.plain && !t.fixed;
    // The close time's select, when it is the last operation before the
    // term (the parameters took none): done inside the term, in the same
    // place of the order; its register is the term's alone.
    if (t.plain && t.x[2] > 1 && !p.ops.empty() && p.ops.back().op == RO_SELECT &&
        p.ops.back().dst == t.x[2]) {
      const row_op& o = p.ops.back();
      t.select = true;
      t.sel_code = o.code;
      t.sel_a = o.a;
      t.sel_b = o.b;
      t.sel_t = uint16_t(o.aux);
      t.sel_f = uint16_t(o.form);
      p.ops.pop_back();
    }
    p.pdfs.push_back(t);
    p.ops.push_back(row_op{t.plain ? RO_TERM : RO_PDF, 0, uint16_t(d), 0, 0,
                           uint32_t(p.pdfs.size() - 1), 0});
    return d;
  }
};

// A column's element r (1-based), or element 1 past its length.
inline uint32_t column_index(const row_column& c, int32_t r) {
  const uint32_t i = uint32_t(r - 1);
  return i < c.size ? i : 0;
}

// The term of a type with an evaluator of its own, out of the row loop's
// frame.
[[gnu::noinline]] double run_special_pdf(const row_pdf& t, const double* R) {
  DF_CV_ARRAY X;
  PARAM_ARRAY_TYPE P;
  for (int i = 0; i <= 8; i++) X[i] = R[t.x[i]];
  for (int j = 0; j <= 6; j++) P[j] = R[t.p[j]];
  return pdf_term(t.code, *t.info, t.nv, X, P, R[t.haz]);
}

// A PDF term's value, its slots gathered as CALLPDF gathers them (absent
// ones 0).
inline double run_pdf(const row_pdf& t, const double* R) {
  if (!t.standard) [[unlikely]]
    return run_special_pdf(t, R);
  PARAM_ARRAY_TYPE P{};
  for (int j = 1; j <= t.np; j++) P[j] = R[t.p[j]];
  if (t.fixed) {
    const double x1 = R[t.x[1]], x2 = R[t.x[2]], x3 = R[t.x[3]], x4 = R[t.x[4]];
    if (t.info->IS_DISC)
      return ZAV_DISC4TNP(t.code, t.min_t, t.max_t, t.nv, x1, x2, x3, x4, P, R[t.haz]);
    return ZAV_4TNP(t.code, t.min_t, t.max_t, t.nv, x1, x2, x3, x4, P, R[t.haz]);
  }
  return standard_type_term(t.code, *t.info, t.nv, R[t.x[1]], R[t.x[2]], R[t.x[3]], R[t.x[4]], P,
                       R[t.haz]);
}

// The sentinel tests of the density code.
inline bool is_inf(double x) { return __builtin_isgreaterequal(x, INFPATTERN); }
inline bool is_neginf(double x) { return __builtin_islessequal(x, NEGINFPATTERN); }

// A plain term (row_pdf.plain): ZAV_4TNP's (ZAV_DISC4TNP's) steps for one or
// two time values of a type without bounds in its parameters, which leave
// no window to test: the density at an exact time, else S(t open) (1 below the
// support, 0 above it) less S(t close) where t close lies inside it. At the
// trace levels ZAV_4TNP itself writes its lines.
inline double run_term(const row_pdf& t, double* R) {
  if (t.select) R[t.x[2]] = compare_reals(t.sel_code, R[t.sel_a], R[t.sel_b]) ? R[t.sel_t] : R[t.sel_f];
  // P[1..np], the loop unrolled: one jump in place of a loop per row.
  PARAM_ARRAY_TYPE P{};
  switch (t.np) {
    case 6: P[6] = R[t.p[6]]; [[fallthrough]];
    case 5: P[5] = R[t.p[5]]; [[fallthrough]];
    case 4: P[4] = R[t.p[4]]; [[fallthrough]];
    case 3: P[3] = R[t.p[3]]; [[fallthrough]];
    case 2: P[2] = R[t.p[2]]; [[fallthrough]];
    case 1: P[1] = R[t.p[1]]; [[fallthrough]];
    default: break;
  }
  const double t1 = R[t.x[1]], t2 = t.nv == 1 ? t1 : R[t.x[2]], haz = R[t.haz];
  double min_t = t.min_t, max_t = t.max_t;
  if (t.param_support) SET_MIN_MAX_T(t.info->T_CNS, P, min_t, max_t);
  if (DEBUG >= 26) [[unlikely]] {
    if (t.info->IS_DISC)
      return ZAV_DISC4TNP(t.code, min_t, max_t, t.nv, t1, R[t.x[2]], R[t.x[3]], R[t.x[4]], P, haz);
    return ZAV_4TNP(t.code, min_t, max_t, t.nv, t1, R[t.x[2]], R[t.x[3]], R[t.x[4]], P, haz);
  }
  if (t1 == t2) {
    if (t1 < min_t || t1 > max_t || is_neginf(t1) || is_inf(t1)) return 0.0;
    return t.pdf(t1, P, haz);
  }
  if (t2 > t1 && t2 < max_t && !is_inf(t2)) {
    // A window: window_mass's, from the lower tails where the family has them.
    const bool below = t1 < min_t || is_neginf(t1);
    auto sdf = [&](double x) { return t.sdf(x, P, haz); };
    auto cdf = [&](double x) { return STD_CDF(t.code, x, P, haz); };
    return df_has_lower_tail(t.code) ? window_mass<true>(t1, t2, below, sdf, cdf)
                                     : window_mass<false>(t1, t2, below, sdf, cdf);
  }
  if (t1 < min_t || is_neginf(t1)) return 1.0;
  if (t1 > max_t || is_inf(t1)) return 0.0;
  return t.sdf(t1, P, haz);
}

// ---- the row kernels of plain terms
//
// A program that is one plain term over full columns (the common fit:
// PDF WEIBULL(t, IF d > 0.5 THEN t ELSE INFINITY END) a, b) runs its rows
// in one loop of its family's own: the columns read straight from their
// storage, the close time's select, its parameters of covariate forms
// (fused), the term's steps of run_term with the family's density and
// survival called directly (no pointer, no dispatch), give_loglik's guarded
// logarithm and the sum, row by row in run_term's and sumll_rows_flat's
// order of operations, so values, guard counts and faults are theirs, at
// the same row. The kernels are expanded from the family list for every
// family, the count laws too (a row reads its count, rounded as the
// dispatch rounds it).

inline double kernel_at(const kernel_value& v, size_t i) { return v.p[i & v.m]; }

// A family's density and survival with its argument shape, the
// dispatchers' cases (pdfs_std.cpp) again: the same calls, and the same
// test of the law's domain before them (a scale of 0 a point mass, a
// parameter outside the domain the run's end); its log forms
// where its list row says LN (has is false for the others, whose rows take
// the logarithm of their value); and its rows in lanes (numeric/
// problib_lanes.h), NOLANES where it has none.
template <DF_TYPES C>
struct family_rows;
#define ZDF_KERNEL_FAM(code, fam, shape, q, ln, lanes_) ZDF_KERNEL_FAM_##shape(code, fam, shape, ln, lanes_)
#define ZDF_KERNEL_FAM_A(code, fam, shape, ln, lanes_)                      \
  template <>                                                             \
  struct family_rows<code> {                                              \
    static constexpr int NP = ZDF_N_##shape;                              \
    static constexpr bool has = ZDF_IS_##ln;        \
    using lanes = fam_lanes::lanes_;                                      \
    static double pdf(double T, const PARAM_ARRAY_TYPE& P, double HAZ) {  \
      ZDF_DOMAIN_TEST(code, DFK_PDF);                                     \
      return fam##_PDF ZDF_ARGS_##shape;                                  \
    }                                                                     \
    static double sdf(double T, const PARAM_ARRAY_TYPE& P, double HAZ) {  \
      ZDF_DOMAIN_TEST(code, DFK_SDF);                                     \
      return fam##_SDF ZDF_ARGS_##shape;                                  \
    }                                                                     \
    static double lnpdf(double T, const PARAM_ARRAY_TYPE& P, double HAZ) { \
      ZDF_DOMAIN_TEST(code, DFK_LNPDF);                                   \
      return ZDF_KERNEL_LN_##ln(fam, _LNPDF, _PDF, shape);               \
    }                                                                     \
    static double lnsdf(double T, const PARAM_ARRAY_TYPE& P, double HAZ) { \
      ZDF_DOMAIN_TEST(code, DFK_LNSDF);                                   \
      return ZDF_KERNEL_LN_##ln(fam, _LNSDF, _SDF, shape);               \
    }                                                                     \
    static double cdf(double T, const PARAM_ARRAY_TYPE& P, double HAZ) {   \
      ZDF_DOMAIN_TEST(code, DFK_CDF);                                     \
      return ZDF_KERNEL_CDF_##ln(fam, shape);                             \
    }                                                                     \
    static double lncdf(double T, const PARAM_ARRAY_TYPE& P, double HAZ) { \
      ZDF_DOMAIN_TEST(code, DFK_LNCDF);                                   \
      return ZDF_KERNEL_LNCDF_##ln(fam, shape);                           \
    }                                                                     \
  };
// A count law's rows take its log forms as every other law's do, so a
// kernel's rows are the tree walk's (whose log modes take them for counts
// too) where a count's value loses digits (a negative binomial of P = 0.999
// and N = 1000) or underflows.
#define ZDF_KERNEL_LN_LN(fam, lnf, f, shape) fam##lnf ZDF_ARGS_##shape
#define ZDF_KERNEL_LN_NOLN(fam, lnf, f, shape) masked_ln(fam##f ZDF_ARGS_##shape)
// The lower tail: the family's own where its row says LN, else the
// complement of its survival.
#define ZDF_KERNEL_CDF_LN(fam, shape) fam##_CDF ZDF_ARGS_##shape
#define ZDF_KERNEL_CDF_NOLN(fam, shape) 1.0 - fam##_SDF ZDF_ARGS_##shape
#define ZDF_KERNEL_LNCDF_LN(fam, shape) fam##_LNCDF ZDF_ARGS_##shape
#define ZDF_KERNEL_LNCDF_NOLN(fam, shape) masked_ln(1.0 - fam##_SDF ZDF_ARGS_##shape)
#define ZDF_KERNEL_FAM_A0 ZDF_KERNEL_FAM_A
#define ZDF_KERNEL_FAM_A1 ZDF_KERNEL_FAM_A
#define ZDF_KERNEL_FAM_A2 ZDF_KERNEL_FAM_A
#define ZDF_KERNEL_FAM_A3 ZDF_KERNEL_FAM_A
#define ZDF_KERNEL_FAM_A5 ZDF_KERNEL_FAM_A
// (The count shapes round their counts in their argument lists.)
#define ZDF_KERNEL_FAM_B1 ZDF_KERNEL_FAM_A
#define ZDF_KERNEL_FAM_K1 ZDF_KERNEL_FAM_A
#define ZDF_KERNEL_FAM_KD1 ZDF_KERNEL_FAM_A
#define ZDF_KERNEL_FAM_K2 ZDF_KERNEL_FAM_A
#define ZDF_KERNEL_FAM_KI ZDF_KERNEL_FAM_A
#define ZDF_KERNEL_FAM_KIR ZDF_KERNEL_FAM_A
#define ZDF_KERNEL_FAM_KII ZDF_KERNEL_FAM_A
ZAV_DF_LIST(ZDF_KERNEL_FAM)

// What a kernel does with a row's likelihood: adds its guarded logarithm
// to the total, or writes it (or the likelihood itself) to the row's place.
enum kernel_mode : uint8_t { KM_SUM, KM_LOG, KM_VALUE };

// A fused parameter's covariate sum at row i, the pairs in order.
inline double fused_sum(const fused_param& f, size_t i) {
  double xb = 0.0;
  for (int j = 0; j < f.ncov; j++) xb = kernel_at(f.x[j], i) * kernel_at(f.b[j], i) + xb;
  return xb;
}
// The fused parameters' values at row i into P, as XFORM_PARAM and
// apply_form give them, in the tree walk's order.
inline void fused_values(const term_kernel& k, size_t i, PARAM_ARRAY_TYPE& P) {
  for (int q = 0; q < k.nfused; q++) {
    const fused_param& f = k.fused[q];
    P[f.slot] = apply_form(f.form, kernel_at(f.p, i), fused_sum(f, i));
  }
}

// The close time of row i, every shape of it a select (build_kernel): two
// quiet comparisons, a <= b being a < b or a = b.
inline double close_time(const term_kernel& k, size_t i) {
  const double a = kernel_at(k.sa, i), b = kernel_at(k.sb, i);
  const bool c = (__builtin_isless(a, b) & k.c_lt) | ((a == b) & k.c_eq);
  return c ? kernel_at(k.st, i) : kernel_at(k.sf, i);
}

// A term's survival sdf (operator()) with the family's lower tail beside it
// (lower), for the windows of term_value: the family's own _CDF where it has
// log forms (LOWER), else the complement.
template <class FAM, class S>
struct tails_of {
  static constexpr bool LOWER = FAM::has;
  S s;
  const PARAM_ARRAY_TYPE& P;
  const double& haz;
  double operator()(double t) const { return s(t); }
  double lower(double t) const {
    if constexpr (LOWER) return FAM::cdf(t, P, haz);
    else return 1.0 - s(t);
  }
};
template <class FAM, class S>
tails_of<FAM, S> with_lower(S s, const PARAM_ARRAY_TYPE& P, const double& haz) {
  return {s, P, haz};
}

// run_term's steps on the value forms: the row's likelihood. A window's
// probability is window_mass's (estimate/pdfs.h), from the lower tails in
// the lower half of the law where sdf carries them. The support is the
// term's, or the parameters' P of the row.
template <class PDF, class SDF>
inline double term_value(const term_kernel& k, const PARAM_ARRAY_TYPE& P, double t1, double t2,
                         PDF&& pdf, SDF&& sdf) {
  double min_t = k.min_t, max_t = k.max_t;
  if (k.param_support) [[unlikely]]
    SET_MIN_MAX_T(k.cns, P, min_t, max_t);
  double l;
  if (t1 == t2) {
    if (t1 < min_t || t1 > max_t || __builtin_islessequal(t1, NEGINFPATTERN) ||
        __builtin_isgreaterequal(t1, INFPATTERN))
      l = 0.0;
    else
      l = pdf(t1);
  } else if (t2 > t1 && t2 < max_t && !__builtin_isgreaterequal(t2, INFPATTERN)) {
    const bool below = t1 < min_t || __builtin_islessequal(t1, NEGINFPATTERN);
    using S = std::remove_cvref_t<SDF>;
    if constexpr (requires { S::LOWER; })
      l = window_mass<S::LOWER>(t1, t2, below, sdf, [&sdf](double t) { return sdf.lower(t); });
    else
      l = window_mass<false>(t1, t2, below, sdf, sdf);
  } else {
    if (t1 < min_t || __builtin_islessequal(t1, NEGINFPATTERN)) l = 1.0;
    else if (t1 > max_t || __builtin_isgreaterequal(t1, INFPATTERN)) l = 0.0;
    else l = sdf(t1);
  }
  return l;
}

// A window row of the log modes whose probability is below the normal
// range (a left-censored row 38 deviations down): its logarithm from the
// family's log forms, ln_window_mass (estimate/pdfs.h), which keeps the
// digits the value l has lost; false where the row is no window of a family
// with them, or its value is a normal number.
template <class FAM>
inline bool ln_window_row(const term_kernel& k, const PARAM_ARRAY_TYPE& P, double haz, double t1,
                          double t2, double l, double& ll) {
  if constexpr (FAM::has) {
    if (!(l >= 0.0 && l < 2.2250738585072014e-308)) [[likely]]
      return false;
    double min_t = k.min_t, max_t = k.max_t;
    if (k.param_support) SET_MIN_MAX_T(k.cns, P, min_t, max_t);
    if (!(t2 > t1 && t2 < max_t && __builtin_isless(t2, INFPATTERN) && t2 >= min_t)) return false;
    ll = ln_window_mass(
        t1, t2, t1 < min_t || __builtin_islessequal(t1, NEGINFPATTERN),
        [&](double t) { return FAM::lnsdf(t, P, haz); },
        [&](double t) { return FAM::lncdf(t, P, haz); });
    return true;
  } else {
    return false;
  }
}

// The loop of a kernel, with the term's density and survival at a time
// (pdf, sdf) of the parameters P and multiplier haz, which it reads again
// per row where one of them is a column.
template <kernel_mode MODE, int NP, class PDF, class SDF>
inline double term_loop(const term_kernel& k, int32_t first, int32_t last, double* out,
                        PARAM_ARRAY_TYPE& P, double& haz, PDF&& pdf, SDF&& sdf) {
  // The support, the sentinels and the guard's settings are read where they
  // are used (nothing a row runs assigns them), so no copy of them is saved
  // across the calls.
  // The total is kept in memory (the compiler is told calls may read it),
  // added to once a row rather than saved and restored around each call;
  // it sums the rows of first = 1..last on the grid of lik_grid_sum.
  lik_grid_sum total;
  total.blocks = k.grid_out;
  if constexpr (MODE == KM_SUM) __asm__ volatile("" : : "r"(&total) : "memory");
  const size_t end = size_t(last);
  for (size_t i = size_t(first - 1); i < end; i++) {
    const int32_t r = int32_t(i + 1);
    DATA_IDX = r;
    const double t1 = kernel_at(k.x1, i);
    const double t2 = close_time(k, i);
    if (k.varying) [[unlikely]] {
      for (int j = 1; j <= NP; j++) P[j] = kernel_at(k.p[j], i);
      haz = kernel_at(k.haz, i);
    }
    if (k.nfused) fused_values(k, i, P);
    const double l = term_value(k, P, t1, t2, pdf, sdf);
    if constexpr (MODE == KM_SUM) total.row(r, give_loglik(l, DATF_SUMLL, nullptr));
    else if constexpr (MODE == KM_LOG) *out++ = give_loglik(l, DATF_SUMLL, nullptr);
    else *out++ = l;
    // An end signal ends a long evaluation within a few thousand rows.
    if ((r & 4095) == 0) ZAV_POLL_SIGNAL();
  }
  DATA_IDX = last + 1;
  return MODE == KM_SUM ? total.end(last) : 0.0;
}

// ---- the log modes
//
// Where the family has log forms, a row of an exact time or a right-
// censored one (no interval, no window: the plain term's only two others)
// at a time inside the support, finite (and above 0 where the family reads
// ln t), takes its logarithm from them: ln f or ln S, never the value
// first. A row whose logarithm lies at or below ln SMALLEST_LIKELIHOOD or at
// or above ln LARGEST_LIKELIHOOD, and every other row (an interval, a time
// at an end or outside the support, a fused parameter whose covariate sum
// passes 700 in size or is not a number) is the value form's, guarded as
// give_loglik guards it: so those rows keep their faults and messages, at
// their row.

// The guards' bounds in logarithms, taken once per kernel run.
struct ln_guards {
  double lo, hi;
  ln_guards() : lo(masked_ln(SMALLEST_LIKELIHOOD)), hi(masked_ln(LARGEST_LIKELIHOOD)) {}
  double operator()(double ll) const {
    if (__builtin_isnan(ll) || !(ll > lo)) [[unlikely]] {
      lik_guards.floor++;
      return SMALLEST_LLIKELIHOOD;
    }
    if (ll >= hi) [[unlikely]] {
      lik_guards.top++;
      return LARGEST_LLIKELIHOOD;
    }
    return ll;
  }
};

// Whether row (t1, t2) takes the log forms (ln_form_row): an exact or
// right-censored observation at a finite time inside the support.
inline bool ln_row(const term_kernel& k, double t1, double t2) {
  return ln_form_row(false, k.min_t, k.max_t, t1, t2);
}

// What a term kept from the columns holds to: inside a model run the
// memo's data epoch (the data change only where it moves), outside one
// the data values' generation (no statement wrote a data variable since,
// front/symbolt.h); 0 where neither holds (a data variable written under
// another name), and the columns are read again. Odd from the epoch, even
// from the generation, so the two never meet.
inline uint64_t data_stamp() {
  const uint64_t epoch = lik_data_epoch();
  if (epoch != 0) return epoch << 1 | 1u;
  return data_aliased ? 0 : data_generation << 1;
}

// Which blocks of CACHE_BLOCK rows of a per-row cache were taken whole
// under which data stamp (data_stamp: 0 for none, never a block's), so a
// block taken under the present one is not read again under it. Grown with
// its cache; the last block, which held fewer rows, is taken again.
constexpr size_t CACHE_BLOCK = 256;
struct stamped_blocks {
  std::vector<uint64_t> checked;  // per block: the stamp it was taken whole under, or 0
  uint64_t stamp = 0;             // the data stamp of the present evaluation (0: none)
  void clear() { checked.clear(); }
  void grow(size_t rows) {
    if (!checked.empty()) checked.back() = 0;
    checked.resize((rows + CACHE_BLOCK - 1) / CACHE_BLOCK, 0);
  }
  bool holds(size_t block) const { return stamp != 0 && checked[block] == stamp; }
  void taken(size_t block) { checked[block] = stamp; }
};

// ln t of a time column, kept from one evaluation to the next while the
// column's rows are unchanged: each row's logarithm is kept beside a copy
// of the row it was taken of, and a row whose bits differ from its copy
// (a statement assigned to the column, a new data set came) is taken
// again, so any block of rows (a PDATA worker's chunks move between rounds)
// reads the logarithms of what the column holds now. The check runs per
// block of rows, just before the block's rows read them: one pass that
// folds the differences, and the rows taken again only where one differs.
// A block of CACHE_BLOCK rows checked whole under the present data stamp
// (data_stamp: the data epoch inside a model run, the data values'
// generation outside one) is not read again under it, which spares the
// copy's 8 bytes a row of memory traffic in each evaluation of a fit, and
// of a loop of statements that write no data variable. Grown to the rows
// asked for, once per data set.
struct ln_column_cache {
  double (*fn)(double);  // the term of a row's value: ln t, ln k!
  explicit ln_column_cache(double (*f)(double)) : fn(f) {}
  const double* src = nullptr;
  std::vector<uint64_t> copy;  // the bits of the row each logarithm was taken of
  std::vector<double> ln;      // ln[i] = fn(the row whose bits are copy[i])
  stamped_blocks blocks;       // the blocks checked whole
  // Room for rows [0, to) of col; the logarithms, at index i for row i + 1
  // (refresh the rows before reading them). Takes the data stamp.
  const double* size_for(const double* col, size_t to) {
    if (src != col) copy.clear(), ln.clear(), blocks.clear(), src = col;
    if (copy.size() < to) {
      copy.resize(to, 0x3ff0000000000000ull), ln.resize(to, 0.0);  // 1.0, ln 1
      blocks.grow(to);
    }
    blocks.stamp = data_stamp();
    return ln.data();
  }
  // Rows [from, to) compared with their copies, those that differ taken
  // again.
  void check(const double* col, size_t from, size_t to) {
    // Four rows a step in two registers' lanes (the loop stays scalar
    // otherwise), the rest one by one.
    typedef uint64_t u4 __attribute__((vector_size(32)));
    u4 d4 = {0, 0, 0, 0};
    size_t i = from;
    for (; i + 4 <= to; i += 4) {
      u4 a, b;
      std::memcpy(&a, col + i, sizeof a);
      std::memcpy(&b, copy.data() + i, sizeof b);
      d4 |= a ^ b;
    }
    uint64_t diff = (d4[0] | d4[1]) | (d4[2] | d4[3]);
    for (; i < to; i++) {
      uint64_t b;
      std::memcpy(&b, col + i, sizeof b);
      diff |= b ^ copy[i];
    }
    if (diff == 0) [[likely]]
      return;
    for (size_t i = from; i < to; i++) {
      uint64_t b;
      std::memcpy(&b, col + i, sizeof b);
      if (b != copy[i]) copy[i] = b, ln[i] = fn(col[i]);
    }
  }
  // Rows [from, to) made the logarithms of what col holds now.
  void refresh(const double* col, size_t from, size_t to) {
    assert(to <= copy.size() && src == col);
    while (from < to) {
      const size_t c = from / CACHE_BLOCK, c_end = std::min(copy.size(), (c + 1) * CACHE_BLOCK);
      const size_t upto = std::min(to, c_end);
      if (!blocks.holds(c)) {
        check(col, from, upto);
        if (from == c * CACHE_BLOCK && upto == c_end) blocks.taken(c);
      }
      from = upto;
    }
  }
};
// ln k! of a count column's rows (k the row rounded as the dispatch rounds
// it; 0 outside the counts, which the lanes leave to the value forms).
double ln_factorial(double t) {
  if (!(t >= 0.0 && t < 2147483647.0)) return 0.0;
  return LNGAMMA(double(zdf::rnd(t)) + 1.0);
}
ln_column_cache ln_times{masked_ln}, ln_factorials{ln_factorial};
constexpr int32_t LN_CACHE_ROWS = 256;

// The data term a family's lanes read beside its time (ln t, ln k!), its
// cache, and the term of one row.
template <class L>
constexpr bool reads_ln_fact() {
  if constexpr (requires { L::LN_FACT; }) return L::LN_FACT;
  else return false;
}
template <class L>
constexpr bool reads_term() {
  return L::LN_T || reads_ln_fact<L>();
}
template <class L>
ln_column_cache& term_cache() {
  if constexpr (reads_ln_fact<L>()) return ln_factorials;
  else return ln_times;
}
template <class L>
double row_term(double t) {
  if constexpr (reads_ln_fact<L>()) return ln_factorial(t);
  else return masked_ln(t);
}

// Those of a family with log forms but no lanes: its _LNPDF and _LNSDF at
// the parameters, which hold through the rows.
template <kernel_mode MODE, class FAM, class PDF, class SDF>
inline double term_loop_ln(const term_kernel& k, int32_t first, int32_t last, double* out,
                           PARAM_ARRAY_TYPE& P, double haz, PDF&& pdf, SDF&& sdf) {
  const ln_guards guard;
  lik_grid_sum total;
  total.blocks = k.grid_out;
  if constexpr (MODE == KM_SUM) __asm__ volatile("" : : "r"(&total) : "memory");
  const size_t begin = size_t(first - 1), end = size_t(last);
  for (size_t i = begin; i < end; i++) {
    const int32_t r = int32_t(i + 1);
    DATA_IDX = r;
    const double t1 = kernel_at(k.x1, i);
    const double t2 = close_time(k, i);
    double ll;
    if (ln_row(k, t1, t2)) [[likely]] {
      ll = guard(t1 == t2 ? FAM::lnpdf(t1, P, haz) : FAM::lnsdf(t1, P, haz));
    } else {
      const double l = term_value(k, P, t1, t2, pdf, sdf);
      double lw;
      ll = ln_window_row<FAM>(k, P, haz, t1, t2, l, lw) ? guard(lw)
                                                        : give_loglik(l, DATF_SUMLL, nullptr);
    }
    if constexpr (MODE == KM_SUM) total.row(r, ll);
    else *out++ = ll;
    if ((r & 4095) == 0) ZAV_POLL_SIGNAL();
  }
  DATA_IDX = last + 1;
  return MODE == KM_SUM ? total.end(last) : 0.0;
}

// ---- the rows in lanes
//
// A family whose list row names a lanes struct (numeric/problib_lanes.h)
// runs its rows of the log modes in blocks of LN_BLOCK rows, four rows
// (AVX2) or two (SSE2) at a time in the lanes of vector registers, with the
// same bits either way and the same as one row alone (the struct's row at
// D = double): per step each row's class (exact, right-censored inside the
// support, or other), the fused parameters' covariate sums and values by
// their forms, the struct's row and the guards, branch-free, the rows
// written and (DATA) added to the block's sum in row order; a block in
// which a row was taken alone is summed again once it is. A row the lanes cannot take (class other, a lane
// the struct or a form leaves, a logarithm at a guard, the last rows of a
// block short of a step) is marked by a NaN and taken alone at its row
// (lane_one_row), which gives a row the lanes could have taken the same
// bits and leaves the others to the value forms. The lanes run with the
// floating-point exceptions masked (a block's rows may hold what a row's
// own test would keep out of the arithmetic: a NaN, an infinite
// covariate); where one of the trapped kinds was raised the whole block is
// taken again row by row, each row alone with the exceptions masked and,
// where its own lanes raised one, by the value forms with the traps on, so
// each fault comes at its row, as the row loop raises it. DATA_IDX is set
// where a row runs outside the lanes; the signal poll runs once per block.
constexpr size_t LN_BLOCK = 256;

// Whether a term has one time value (its close time is its open one).
inline bool one_time_of(const term_kernel& k) {
  return k.st.p == k.x1.p && k.sf.p == k.x1.p && k.st.m == k.x1.m && k.sf.m == k.x1.m;
}

// What the lanes' steps learn of a row from its times, kept from one
// evaluation to the next while the term's columns are unchanged: a byte a
// row, bit 0 set where the close time is not the open one (t1 == t2
// fails: a censored row), bit 1 where the row lies outside the lanes
// (lane_inside: off the support, an interval, a sentinel). A step reads
// those bytes in place of the close time's select (16 bytes a row and
// more: the censoring column, the close time), and a family whose lanes
// read ln t alone reads no time at all. A whole block of the lanes
// (LN_BLOCK rows from a multiple of LN_BLOCK) takes its kinds again where
// they were not taken under the present data stamp (stamped_blocks, as
// ln_column_cache checks its copies; 0 takes them at every evaluation);
// another block reads its times. The key holds the term's sources and the
// value of each that is no column (a register: a cut-off, a parameter),
// whose change takes every block again.
struct close_kind_cache {
  struct key {
    kernel_value v[5];  // the open time, the select's two operands and its two values
    double c[5];        // the value of each that is no column (its bits)
    bool c_lt = false, c_eq = false, ln_t = false;
    double min_t = 0.0, max_t = 0.0;
    bool same(const key& o) const {
      bool r = c_lt == o.c_lt && c_eq == o.c_eq && ln_t == o.ln_t &&
               std::memcmp(&min_t, &o.min_t, sizeof min_t) == 0 && std::memcmp(&max_t, &o.max_t, sizeof max_t) == 0;
      for (int j = 0; j < 5; j++)
        r = r && v[j].p == o.v[j].p && v[j].m == o.v[j].m && std::memcmp(&c[j], &o.c[j], sizeof c[j]) == 0;
      return r;
    }
  };
  key k{};
  std::vector<uint8_t> kind;  // kind[i]: row i + 1
  stamped_blocks blocks;      // the blocks whose kinds were taken
  // Room for rows [0, to) of the term of key w; the kinds. Takes the data stamp.
  uint8_t* size_for(const key& w, size_t to) {
    if (!k.same(w)) kind.clear(), blocks.clear(), k = w;
    if (kind.size() < to) kind.resize(to, 3), blocks.grow(to);
    blocks.stamp = data_stamp();
    return kind.data();
  }
};
close_kind_cache close_kinds;
close_kind_cache::key close_key(const term_kernel& k, bool ln_t) {
  close_kind_cache::key w{};
  const kernel_value v[5] = {k.x1, k.sa, k.sb, k.st, k.sf};
  for (int j = 0; j < 5; j++) w.v[j] = v[j], w.c[j] = v[j].m == 0 ? *v[j].p : 0.0;
  w.c_lt = k.c_lt, w.c_eq = k.c_eq, w.ln_t = ln_t, w.min_t = k.min_t, w.max_t = k.max_t;
  return w;
}

// The floating-point exceptions masked and their flags cleared, between
// construction and raised(), which restores the environment and says
// whether an invalid operation, a division by zero or an overflow was met.
struct fp_masked {
#if defined(__x86_64__) && defined(__SSE2__)
  // The vector lanes and the scalar doubles are SSE's: its control word.
  unsigned saved;
  fp_masked() : saved(__builtin_ia32_stmxcsr()) {
    __builtin_ia32_ldmxcsr((saved | 0x1f80u) & ~0x3fu);
    __asm__ volatile("" : : : "memory");
  }
  bool raised() {
    __asm__ volatile("" : : : "memory");
    const unsigned now = __builtin_ia32_stmxcsr();
    __builtin_ia32_ldmxcsr(saved);
    return (now & 0x0du) != 0;  // IE, ZE, OE
  }
#else
  std::fenv_t env;
  fp_masked() { std::feholdexcept(&env); }
  bool raised() {
    const bool r = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0;
    std::fesetenv(&env);
    return r;
  }
#endif
};

// The forms the lanes take a fused parameter in.
inline bool lane_form(int32_t form) {
  if (form == FORM_HAZARD) form = EXP_HAZARD ? FORM_LOGLIN : FORM_MULTIPLY;
  switch (form) {
    case FORM_LOGLIN:
    case FORM_ADD:
    case FORM_LOGISTIC:
    case FORM_MULTIPLY:
    case FORM_DIVIDE:
    case FORM_EXCESS_:
    case FORM_EXPADD:
    case FORM_INVADD:
    case FORM_INVERT:
    case FORM_INVLOGLIN:
    case FORM_INVMULTIPLY:
    case FORM_POWER:
    case FORM_POWEREXP: return true;
    default: return false;  // FISHER, FISHERINV, LOGIT: their range errors are the value forms'
  }
}

// What the lanes read of a kernel through one evaluation: the parameters
// that hold (their lanes' fields, once), the fused ones' bases and forms.
struct lane_setup {
  double v[7], lnv[7], ln1mv[7];  // P[j]'s fields, for j not fused
  double base[6], lnbase[6];      // the fused parameters' own values (1/p of INVADD, INVLOGLIN), their ln
  int32_t form[6];
  int fused_at[7];                // the fused parameter of P[j] (its index q), or -1
  unsigned val;                   // the values read in this evaluation beside the family's VAL
  bool alt;                       // ALT_LOGISTIC: the LOGISTIC form's sign
};

// A fused parameter's lane fields from its base p (ln p: lnp) and its
// covariate sum xb, as apply_form forms its value: a LOGLIN one p e^xb
// with ln p + xb, |xb| below 700 (elsewhere the value forms', whose
// exponential may overflow), its value only where the family reads it
// (want); an ADD one p + xb; a LOGISTIC one from the
// predictor p + xb (its sign by ALT_LOGISTIC) through ln(1 + e^x); a
// POWER or POWEREXP one from y ln p; the reciprocal and product forms
// from their value, positive and finite (and below 1 where ln(1 - v) is
// read), the other rows the value forms'.
template <class D, bool LNV, bool LN1MV>
[[gnu::always_inline]] inline fam_lanes::lane_param<D> form_lanes(int32_t form, double p, double lnp,
                                                                  bool alt, D xb,
                                                                  fam_lanes::mask_of<D>& ok,
                                                                  unsigned want = 7u,
                                                                  const D* shared = nullptr) {
  using O = fam_lanes::lane_ops<D>;
  fam_lanes::lane_param<D> r;
  if (form == FORM_HAZARD) form = EXP_HAZARD ? FORM_LOGLIN : FORM_MULTIPLY;
  if (form == FORM_LOGLIN) {
    ok &= O::abs(xb) < 700.0;
    if (want & 6u) r.v = exp_lanes::exp_low_held(xb) * p;
    r.lnv = lnp + xb;
    if constexpr (LN1MV)
      if (want & 2u) r.ln1mv = exp_lanes::log1p_lanes(-r.v);
  } else if (form == FORM_ADD) {
    r.v = p + xb;
    if constexpr (LNV)
      if (want & 1u) r.lnv = exp_lanes::ln_lanes(r.v);
    if constexpr (LN1MV)
      if (want & 2u) r.ln1mv = exp_lanes::log1p_lanes(-r.v);
  } else if (form == FORM_LOGISTIC) {  // 1/(1 + e^-s), s = +-(p + xb)
    const D eta = p + xb;
    const D s = alt ? eta : -eta;
    if constexpr (LNV && LN1MV)
      if ((want & 3u) == 3u) {  // both from one exponential and one log1p, the same bits
        D up, down;
        if (shared) exp_lanes::log1pexp_both_from(s, *shared, up, down);
        else exp_lanes::log1pexp_both(s, up, down);
        r.lnv = -down, r.ln1mv = -up;
        want = 0u;
      }
    if constexpr (LNV)
      if (want & 1u) r.lnv = -exp_lanes::log1pexp_lanes(-s);
    if constexpr (LN1MV)
      if (want & 2u) r.ln1mv = -exp_lanes::log1pexp_lanes(s);
    if (want & 4u) r.v = 1.0 / (1.0 + exp_lanes::exp_low_held(-s));
    ok &= O::abs(eta) < 700.0;
  } else if (form == FORM_POWER || form == FORM_POWEREXP) {
    // p^y = e^(y ln p), p > 0 finite (the setup's test): ln v is y ln p
    // itself, |y ln p| below 700 (elsewhere the value forms', whose power
    // may overflow or be 0).
    D y = xb;
    if (form == FORM_POWEREXP) {
      ok &= O::abs(xb) < 700.0;
      y = exp_lanes::exp_low_held(xb);
    }
    r.lnv = y * lnp;
    ok &= O::abs(r.lnv) < 700.0;
    if (want & 6u) r.v = exp_lanes::exp_low_held(r.lnv);
    if constexpr (LN1MV)
      if (want & 2u) {
        r.ln1mv = exp_lanes::log1p_lanes(-r.v);
        ok &= r.v < 1.0;  // a probability of 1 or above: the value forms'
      }
  } else {
    // The forms of a product, a quotient or a sum: the value as apply_form
    // forms it (the reciprocal 1/p of INVADD is the setup's base), its
    // logarithms from it. A value that is not above 0 and finite (a
    // quotient by 0, an overflow) is the value forms'.
    if (form == FORM_MULTIPLY) r.v = p * xb;
    else if (form == FORM_DIVIDE) r.v = p / xb;
    else if (form == FORM_INVMULTIPLY) r.v = xb / p;
    else if (form == FORM_INVERT) r.v = 1.0 / (p + xb);
    else if (form == FORM_EXPADD) {
      const D eta = p + xb;
      ok &= O::abs(eta) < 700.0;
      r.v = exp_lanes::exp_low_held(eta);
    } else if (form == FORM_EXCESS_) {
      ok &= O::abs(xb) < 700.0;
      r.v = (exp_lanes::exp_low_held(xb) + 1.0) * p;
    } else {  // FORM_INVADD
      r.v = p + xb;
    }
    ok &= (r.v > 0.0) & (r.v < INFPATTERN);
    if constexpr (LNV)
      if (want & 1u) r.lnv = exp_lanes::ln_lanes(r.v);
    if constexpr (LN1MV)
      if (want & 2u) {
        r.ln1mv = exp_lanes::log1p_lanes(-r.v);
        ok &= r.v < 1.0;
      }
  }
  return r;
}

// The parameters' lanes of rows [i, i + W): those that hold, and the fused
// ones from their covariate sums xb[q] (the sums of the rows). FORM1 and
// SLOT1: the form and slot of the one fused parameter, known to the loop
// (0: any number of them, each form and slot read per step). Each slot is formed at a constant index,
// so the lanes stay in registers and a field no row of the family reads
// (the value of a LOGLIN scale whose rows read its logarithm) is not formed.
template <class D, class L, int32_t FORM1, int SLOT1, int J>
[[gnu::always_inline]] inline void param_slot(const lane_setup& s, const D* xb,
                                              fam_lanes::lane_param<D>* p,
                                              fam_lanes::mask_of<D>& ok, const D* shared,
                                              const fam_lanes::lane_param<D>* held_lanes) {
  constexpr bool LNV = L::LNV != 0, LN1MV = L::LN1MV != 0;
  // Which of the slot's fields the family reads (bit 0 ln v, bit 1 ln(1 - v),
  // bit 2 v).
  const unsigned want = ((L::LNV >> J) & 1u) | (((L::LN1MV >> J) & 1u) << 1) |
                       ((((fam_lanes::val_of<L>() | s.val) >> J) & 1u) << 2);
  auto held = [&] {
    if (held_lanes) {
      p[J] = held_lanes[J];
    } else {
      p[J].v = fam_lanes::all<D>(s.v[J]);
      p[J].lnv = fam_lanes::all<D>(s.lnv[J]);
      p[J].ln1mv = fam_lanes::all<D>(s.ln1mv[J]);
    }
  };
  if constexpr (FORM1 != 0) {
    if constexpr (J == SLOT1)
      p[J] = form_lanes<D, LNV, LN1MV>(FORM1, s.base[0], s.lnbase[0], s.alt, xb[0], ok, want, shared);
    else
      held();
  } else {
    const int q = s.fused_at[J];
    if (q < 0) held();
    else p[J] = form_lanes<D, LNV, LN1MV>(s.form[q], s.base[q], s.lnbase[q], s.alt, xb[q], ok, want);
  }
}
template <class D, class L, int32_t FORM1, int SLOT1, int... J>
[[gnu::always_inline]] inline void param_slots(const lane_setup& s, const D* xb,
                                               fam_lanes::lane_param<D>* p,
                                               fam_lanes::mask_of<D>& ok, const D* shared,
                                               const fam_lanes::lane_param<D>* held_lanes,
                                               std::integer_sequence<int, J...>) {
  (param_slot<D, L, FORM1, SLOT1, J + 1>(s, xb, p, ok, shared, held_lanes), ...);
}
// shared: for the one fused parameter of a LOGISTIC form whose ln v and
// ln(1 - v) the family reads, their shared part (log1pexp_l's) where the
// caller took it beforehand, or nil. held_lanes: the lanes of the
// parameters that hold, formed beforehand (index j for parameter j), or
// nil: formed here.
template <class D, class L, int32_t FORM1 = 0, int SLOT1 = 0>
[[gnu::always_inline]] inline void param_lanes(const lane_setup& s, const D* xb,
                                               fam_lanes::lane_param<D>* p,
                                               fam_lanes::mask_of<D>& ok, const D* shared = nullptr,
                                               const fam_lanes::lane_param<D>* held_lanes = nullptr) {
  param_slots<D, L, FORM1, SLOT1>(s, xb, p, ok, shared, held_lanes, std::make_integer_sequence<int, L::NP>{});
}

// Whether a row's time is inside the support for the lanes: above 0 too
// where the family reads ln t. Quiet comparisons in one lane.
template <class D, bool LN_T>
[[gnu::always_inline]] inline fam_lanes::mask_of<D> lane_inside(double min_t, double max_t, D t1,
                                                                 D t2) {
  using O = fam_lanes::lane_ops<D>;
  const double inf = INFPATTERN;
  if constexpr (O::W == 1) {
    const bool inside = (!LN_T || __builtin_isgreater(t1, 0.0)) & __builtin_isgreaterequal(t1, min_t) &
                        __builtin_islessequal(t1, max_t) & __builtin_isless(t1, inf) &
                        __builtin_isgreater(t1, NEGINFPATTERN);
    const bool interval = __builtin_isgreater(t2, t1) & __builtin_isless(t2, max_t) &
                          !__builtin_isgreaterequal(t2, inf);
    return inside && !interval;
  } else {
    auto inside = (t1 >= min_t) & (t1 <= max_t) & (t1 < inf) & (t1 > NEGINFPATTERN);
    if constexpr (LN_T) inside &= t1 > 0.0;
    const auto interval = (t2 > t1) & (t2 < max_t) & ~(t2 >= inf);
    return inside & ~interval;
  }
}

// The family's lanes with what they read through one evaluation.
template <class FAM>
struct lane_kernel {
  const term_kernel& k;
  const typename FAM::lanes& fam;
  const lane_setup& s;
  const ln_guards& guard;
  const double* lt;  // ln t of the rows (index i for row i + 1), or nil: taken per row
  uint8_t* kinds;    // the rows' kinds (close_kind_cache, index i for row i + 1), or nil: read per block
};

// Row i alone, from a row the lanes marked or a run of one row: the lanes'
// operations in one lane with the exceptions masked; the value forms where
// they cannot take it or raised an exception (the value forms then raise
// it, with the traps on, where the tree walk does).
template <class FAM, class PDF, class SDF>
[[gnu::noinline]] double lane_one_row(const lane_kernel<FAM>& lk, size_t i, PARAM_ARRAY_TYPE& P,
                                      PDF& pdf, SDF& sdf) {
  using L = typename FAM::lanes;
  const term_kernel& k = lk.k;
  double t1 = kernel_at(k.x1, i);
  double t2 = close_time(k, i);
  double ll = 0.0;
  bool ok;
  {
    fp_masked held;
    // The row's operations stay between the control word's change and its
    // restoring: the times pass through the barrier here and the results
    // before raised(), so the compiler cannot move a comparison of them out
    // of the masked region (where a NaN's would trap).
    __asm__ volatile("" : "+x"(t1), "+x"(t2));
    ok = lane_inside<double, L::LN_T>(k.min_t, k.max_t, t1, t2);
    bool window_row = false;
    (void)window_row;
    // An interval inside the support: the family's window in logarithms,
    // where its struct gives one (the value forms' otherwise).
    if constexpr (requires { &L::template window<double>; }) {
      if (!ok && lane_inside<double, L::LN_T>(k.min_t, k.max_t, t1, t1) && __builtin_isgreater(t2, t1)) {
        double xb[6];
        for (int q = 0; q < k.nfused; q++) xb[q] = fused_sum(k.fused[q], i);
        fam_lanes::lane_param<double> p[L::NP + 1];
        ok = true;
        param_lanes<double, L>(lk.s, xb, p, ok);
        const double lt1 = reads_term<L>() ? row_term<L>(t1) : 0.0;
        const double lt2 = reads_term<L>() ? row_term<L>(t2) : 0.0;
        ll = lk.fam.window(p, t1, lt1, t2, lt2, ok);
        ok &= (ll > lk.guard.lo) & !(ll >= lk.guard.hi);
        window_row = true;
      }
    }
    if (ok && !window_row) {
      double xb[6];
      for (int q = 0; q < k.nfused; q++) xb[q] = fused_sum(k.fused[q], i);
      fam_lanes::lane_param<double> p[L::NP + 1];
      param_lanes<double, L>(lk.s, xb, p, ok);
      const double lt = reads_term<L>() ? (lk.lt ? lk.lt[i] : row_term<L>(t1)) : 0.0;
      ll = lk.fam.row(p, t1, lt, t1 == t2, ok);
      ok &= (ll > lk.guard.lo) & !(ll >= lk.guard.hi);
    }
    __asm__ volatile("" : "+x"(ll), "+r"(ok));
    ok &= !held.raised();
  }
  if (ok) return ll;
  if (k.nfused) fused_values(k, i, P);
  // A row the lanes leave takes the log forms where the tree walk takes
  // them (an exact or right-censored row inside the support), so both end
  // alike where a parameter is not a number.
  if constexpr (FAM::has)
    if (ln_row(k, t1, t2))
      return lk.guard(t1 == t2 ? FAM::lnpdf(t1, P, sdf.haz) : FAM::lnsdf(t1, P, sdf.haz));
  const double l = term_value(k, P, t1, t2, pdf, sdf);
  if (ln_window_row<FAM>(k, P, sdf.haz, t1, t2, l, ll)) [[unlikely]]
    return lk.guard(ll);
  return give_loglik(l, DATF_SUMLL, nullptr);
}

// A kernel value read W rows at a time, without a branch: a column's rows
// i to i + W - 1, or a register's value from W copies.
template <size_t W>
struct lane_source {
  const double* p;
  size_t m;
  double copies[W];
  explicit lane_source(const kernel_value& v) : p(v.p), m(v.m) {
    for (size_t q = 0; q < W; q++) copies[q] = *v.p;
    if (m == 0) p = copies;
  }
  lane_source(const lane_source&) = delete;
  const double* at(size_t i) const { return p + (i & m); }
};
template <class V>
[[gnu::always_inline]] inline V lane_at(const double* p) {
  V r;
  std::memcpy(&r, p, sizeof r);
  return r;
}

// A family's classes of gathered tails (one where it names none), a
// value of each, and its values' classes in lanes.
template <class L>
constexpr int tail_classes() {
  if constexpr (requires { L::TAIL_CLASSES; }) return L::TAIL_CLASSES;
  else return 1;
}
template <class L>
[[gnu::always_inline]] inline double tail_fill(int c) {
  if constexpr (requires { L::TAIL_CLASSES; }) return L::TAIL_FILL[c];
  else return 1.25;
}
template <class L, class V>
[[gnu::always_inline]] inline auto tail_class_lanes(V v) {
  if constexpr (requires { L::TAIL_CLASSES; }) return L::tail_class_lanes(v);
  else return decltype(v < v){};  // every lane 0
}
// n tails of class c in place (n a multiple of the lanes).
template <class L, class V>
[[gnu::always_inline]] inline void tail_many(int c, double* v, size_t n) {
  if constexpr (requires { L::template tail_many<V>(c, v, n); }) {
    L::template tail_many<V>(c, v, n);
  } else {
    for (size_t g = 0; g < n; g += sizeof(V) / sizeof(double)) {
      const V l = L::tail(lane_at<V>(v + g));
      std::memcpy(v + g, &l, sizeof l);
    }
  }
}

// A step's open time t1, and where its lanes lie inside the lanes' reach
// (fast) and are exact (t1 = t2), from the time's columns: the close
// time's select at row i on.
template <class V, bool LN_T, class S>
[[gnu::always_inline]] inline void step_times(bool one_time, const S& x1, const S& sa, const S& sb,
                                              const S& st, const S& sf, fam_lanes::mask_of<V> c_lt,
                                              fam_lanes::mask_of<V> c_eq, double min_t, double max_t,
                                              size_t i, V& t1, fam_lanes::mask_of<V>& fast,
                                              fam_lanes::mask_of<V>& exact) {
  using M = fam_lanes::mask_of<V>;
  t1 = lane_at<V>(x1.at(i));
  V t2 = t1;
  if (!one_time) {
    const V a = lane_at<V>(sa.at(i)), bb = lane_at<V>(sb.at(i));
    const M c = ((a < bb) & c_lt) | ((a == bb) & c_eq);
    t2 = c ? lane_at<V>(st.at(i)) : lane_at<V>(sf.at(i));
  }
  fast = lane_inside<V, LN_T>(min_t, max_t, t1, t2);
  exact = t1 == t2;
}
// A step's kinds (close_kind_cache) as the lanes' integers.
template <class V>
[[gnu::always_inline]] inline fam_lanes::mask_of<V> kind_lanes(const uint8_t* p) {
  typedef uint8_t B __attribute__((vector_size(sizeof(V) / sizeof(double))));
  B b;
  std::memcpy(&b, p, sizeof b);
  return __builtin_convertvector(b, fam_lanes::mask_of<V>);
}
// Whether a family's lanes read ln t and not the time itself.
template <class L>
constexpr bool reads_ln_t_alone() {
  if constexpr (requires { L::READS_LN_T_ALONE; }) return L::READS_LN_T_ALONE;
  else return false;
}

// A block's rows r..n - 1 (of v) added in order to run, the sum carried
// so far, which becomes the grid's part; the grid's block closed where the
// rows end it (to, the block's last row).
[[gnu::always_inline]] inline void add_rows(lik_grid_sum& total, double run, const double* v, size_t r,
                                            size_t n, size_t to) {
  for (; r < n; r++) run = run + v[r];
  total.part = run;
  if (lik_grid_end(int32_t(to))) total.close();
}

// Where a row's logarithm lies inside the guards, in lanes (an ordered
// comparison: a NaN lane raises the invalid flag).
template <class V>
[[gnu::always_inline]] inline auto inside_guards(V l, double lo, double hi) {
  return (l > lo) & ~(l >= hi);
}

// The lanes of a comparison that hold, as the bits of a number (lane q
// bit q). (In an asm: the builtins of the wide form are the AVX code's
// alone, and the steps' code is written once for both widths.)
template <class M>
[[gnu::always_inline]] inline unsigned lane_bits(M m) {
  unsigned b = 0;
#if defined(__x86_64__)
  if constexpr (sizeof(M) == 16) __asm__("movmskpd %1, %0" : "=r"(b) : "x"(m));
  else __asm__("vmovmskpd %1, %0" : "=r"(b) : "x"(m));
#else
  for (size_t q = 0; q < sizeof(M) / sizeof(m[0]); q++) b |= unsigned(m[q] & 1) << q;
#endif
  return b;
}
// For each set of W lanes (its bits), their places in order as 16-bit
// fields of one word, and how many: a step's censored rows listed by one
// store (the fields past the count are written too, and written over);
// each, a 1 in each field, adds a step's first row to every place.
template <size_t W>
struct lane_order {
  uint64_t at[1u << W] = {};
  uint8_t n[1u << W] = {};
  uint64_t each = 0;
  constexpr lane_order() {
    for (unsigned q = 0; q < W; q++) each |= uint64_t(1) << (16 * q);
    for (unsigned b = 0; b < (1u << W); b++)
      for (unsigned q = 0; q < W; q++)
        if (b >> q & 1u) at[b] |= uint64_t(q) << (16 * n[b]++);
  }
};
template <size_t W>
inline constexpr lane_order<W> LANE_ORDER{};

// A block's worth of zeros.
alignas(32) inline constexpr double LANE_ZEROS[LN_BLOCK] = {};

// The block loop: rows first..last in blocks, W lanes a step (V).
template <kernel_mode MODE, class V, int32_t FORM1, int SLOT1, class FAM, class PDF, class SDF>
[[gnu::always_inline]] inline double lane_blocks(const lane_kernel<FAM>& lk, int32_t first,
                                                 int32_t last, double* out, PARAM_ARRAY_TYPE& P,
                                                 PDF& pdf, SDF& sdf) {
  using L = typename FAM::lanes;
  using O = fam_lanes::lane_ops<V>;
  using M = typename O::M;
  constexpr size_t W = O::W;
  const term_kernel& k = lk.k;
  lik_grid_sum total;
  total.blocks = k.grid_out;
  if constexpr (MODE == KM_SUM) __asm__ volatile("" : : "r"(&total) : "memory");
  const size_t begin = size_t(first - 1), end = size_t(last);
  const M c_lt = k.c_lt ? O::all(0.0) == 0.0 : O::all(0.0) != 0.0;
  const M c_eq = k.c_eq ? O::all(0.0) == 0.0 : O::all(0.0) != 0.0;
  const double nan = __builtin_nan("");
  const lane_source<W> x1(k.x1), sa(k.sa), sb(k.sb), st(k.st), sf(k.sf);
  // The constants of the rows as locals, held in registers through the
  // steps (a store of the rows' logarithms may alias what a pointer reads).
  const lane_setup s = lk.s;
  const L fam = lk.fam;
  const double lo = lk.guard.lo, hi = lk.guard.hi;
  const double min_t = k.min_t, max_t = k.max_t;
  // A family whose log forms raise nothing where its lanes' logarithm lies
  // below the guard (FLOOR_IN_LANES) takes a row far below it with the
  // guard's value and count itself, where the row alone would find the
  // same through those forms: far below, past any difference of the two
  // (each within 1e-13 of the exact value); nearer, the row alone decides.
  constexpr bool FLOOR = FAM::has && requires { L::FLOOR_IN_LANES; };
  const double floor_ll = SMALLEST_LLIKELIHOOD;
  const double lo_far = lo - 1e-12 * __builtin_fabs(lo);
  // A term of one time value: the close time is the open one, read once.
  const bool one_time = one_time_of(k);
  // A family whose lanes read ln t and not the time itself, where the
  // rows' kinds stand in for the times.
  constexpr bool NO_TIME = reads_ln_t_alone<L>();
  typedef V VU __attribute__((aligned(8)));  // a step's rows, 8-byte aligned
  // A family whose tails wait for the block's end sums a block during the
  // next block's steps, in row order as ever, so that its adds, one after
  // another, overlap that block's work: the pending block's values in one
  // of two buffers, the other taking the next block's.
  constexpr bool TAIL_LATER = requires { L::TAIL_LATER; };
  constexpr bool DEFER = TAIL_LATER && MODE == KM_SUM;
  alignas(32) double buf[DEFER ? 2 : 1][LN_BLOCK];
  const double* pend = nullptr;
  size_t pend_n = 0, pend_to = 0;
  int half = 0;
  alignas(32) double ltbuf[LN_BLOCK];
  // A family whose censored rows' tails wait for the block's end: each
  // step notes the range of the tail's formula each such row's value falls
  // in, and the rows are then put in one bucket a range, a bucket's tails
  // taken together.
  constexpr int NCLASS = tail_classes<L>();
  static_assert(9 * NCLASS <= 63, "a bucket's count takes 9 bits of one word");
  // Bucket c at 9 c BUCKET_UNIT, so that a row's shift 9 c gives its
  // bucket's place too.
  constexpr size_t BUCKET_UNIT = 32;
  static_assert(9 * BUCKET_UNIT >= LN_BLOCK + W, "a bucket holds a block's rows and its filling");
  constexpr size_t BUCKET = 9 * BUCKET_UNIT;  // a bucket's rows and its filling
  constexpr size_t NBUCKETS = TAIL_LATER ? size_t(9 * (NCLASS - 1)) * BUCKET_UNIT + BUCKET : 1;
  typedef typename O::M MU __attribute__((aligned(8)));
  alignas(32) long long tcls[TAIL_LATER ? LN_BLOCK : 1];
  alignas(32) double bv[NBUCKETS];
  uint16_t br[NBUCKETS];
  // The block's censored rows in order, listed by the steps.
  uint16_t later_rows[TAIL_LATER ? LN_BLOCK + W : 1];
  // The fused parameters' covariates, read for each block's steps (a
  // register's value from W copies) with their coefficients, which hold.
  const int nf = FORM1 != 0 ? 1 : k.nfused;
  struct covariate {
    const double* p;
    size_t m;
    double b;
  };
  covariate cov[6][MAX_FUSED_COVARS];
  alignas(32) double cov_copies[6][MAX_FUSED_COVARS][W];
  int ncov[6];
  alignas(32) double xsum[6][LN_BLOCK];
  constexpr bool SHARED_L = FORM1 == FORM_LOGISTIC && ((L::LNV >> SLOT1) & 1u) && ((L::LN1MV >> SLOT1) & 1u);
  alignas(32) double shared_l[SHARED_L ? LN_BLOCK : 1];
  // A family whose rows take ln(1 + e^x) of a value it can give first
  // (chain): that log's shared part over the block's rows before the steps.
  constexpr bool CHAIN = requires(const L& f, const fam_lanes::lane_param<V>* q, V v) { f.chain(q, v, v); };
  bool chain_first = false;
  if constexpr (CHAIN) chain_first = fam.chain_first();
  alignas(32) double chain_l[CHAIN ? LN_BLOCK : 1];
  for (int q = 0; q < nf; q++) {
    const fused_param& f = k.fused[q];
    ncov[q] = f.ncov;
    for (int c = 0; c < f.ncov; c++) {
      cov[q][c] = {f.x[c].p, f.x[c].m, *f.b[c].p};
      if (f.x[c].m == 0) {
        for (size_t w = 0; w < W; w++) cov_copies[q][c][w] = *f.x[c].p;
        cov[q][c].p = cov_copies[q][c];
      }
    }
  }
  // The lanes of the parameters that hold through the rows, formed once:
  // a step reads them from here (the compiler would form each again from
  // its double in every step, three instructions a vector, where it holds
  // it in no register).
  alignas(32) fam_lanes::lane_param<V> held_lanes[L::NP + 1];
  for (int q = 1; q <= L::NP; q++)
    held_lanes[q] = {O::all(s.v[q]), O::all(s.lnv[q]), O::all(s.ln1mv[q])};
  __asm__ volatile("" : : "r"(held_lanes) : "memory");
  for (size_t from = begin; from < end; from += LN_BLOCK) {
    const size_t to = std::min(end, from + LN_BLOCK), n = to - from;
    assert(from < to && n <= LN_BLOCK && to <= end);
    // ln t (ln k!) of the block's rows: kept per data set, or taken here.
    const double* lt = ltbuf;
    if constexpr (reads_term<L>()) {
      if (lk.lt) {
        term_cache<L>().refresh(k.x1.p, from, to);
        lt = lk.lt + from;
      } else {
        for (size_t j = 0; j < n; j++) ltbuf[j] = row_term<L>(kernel_at(k.x1, from + j));
      }
    }
    double* ll = MODE == KM_SUM ? buf[DEFER ? half : 0] : out + (from - begin);
    M rare = O::all(0.0) != 0.0;
    // The block's sum in row order, formed beside its rows (so the adds,
    // one after another, overlap the rows' work); where a row was left to
    // lane_one_row the block's rows are summed again once it is taken.
    double run = total.part;
    fp_masked held;
    // The rows' kinds for a whole block's steps: kept, or taken here (with
    // the exceptions masked, as the steps take them); none for another.
    const uint8_t* kinds = nullptr;
    static_assert(LN_BLOCK == CACHE_BLOCK, "a block of the lanes is one of the kept kinds");
    if (lk.kinds && from % LN_BLOCK == 0 && n == LN_BLOCK) {
      if (!close_kinds.blocks.holds(from / LN_BLOCK)) {
        for (size_t j = 0; j < n; j += W) {
          V t1;
          M fast, exact;
          step_times<V, L::LN_T>(one_time, x1, sa, sb, st, sf, c_lt, c_eq, min_t, max_t, from + j, t1, fast,
                                 exact);
          const unsigned f = lane_bits(fast), e = lane_bits(exact);
          for (size_t q = 0; q < W; q++)
            lk.kinds[from + j + q] = uint8_t((((e >> q) & 1u) ^ 1u) | ((((f >> q) & 1u) ^ 1u) << 1));
        }
        close_kinds.blocks.taken(from / LN_BLOCK);
      }
      kinds = lk.kinds;
    }
    assert(pend == nullptr || pend_n == LN_BLOCK);  // a block before the last is whole
    // The fused parameters' covariate sums of the block's steps, one
    // covariate at a time over the rows (pair by pair from 0, in the order
    // of the list, as a row alone forms them), inside the masked region (a
    // product that overflows takes the block row by row): a step then
    // reads one sum a parameter, not each covariate's column, copy and
    // coefficient.
    const size_t steps_end = n / W * W;
    // (Each sum starts from 0, as a row's does: the first covariate's
    // products add 0, read from zeros, with no fill of the sums first.
    // Each column's rows of the next block are fetched ahead, here and in
    // the steps: the next block's lines are on their way while this one
    // is worked.)
    for (int q = 0; q < nf; q++) {
      double* xq = xsum[q];
      const double* sum = LANE_ZEROS;  // the sum so far
      if (ncov[q] == 0)
        for (size_t r = 0; r < steps_end; r += W) *reinterpret_cast<VU*>(xq + r) = O::all(0.0);
      for (int cv = 0; cv < ncov[q]; cv++, sum = xq) {
        const covariate x = cov[q][cv];
        for (size_t r = 0; r < steps_end; r += W) {
          __builtin_prefetch(x.p + ((from + r + LN_BLOCK) & x.m));
          *reinterpret_cast<VU*>(xq + r) = lane_at<V>(x.p + ((from + r) & x.m)) * x.b + lane_at<V>(sum + r);
        }
      }
    }
    // A LOGISTIC probability's ln P and ln(1 - P): their shared e^-|eta|
    // over the block's steps, then its log1p (each pass's chains overlap).
    if constexpr (SHARED_L) {
      const double base = s.base[0];
      for (size_t r = 0; r < steps_end; r += W)
        *reinterpret_cast<VU*>(shared_l + r) = exp_lanes::log1pexp_e<V>(base + lane_at<V>(xsum[0] + r));
      for (size_t r = 0; r < steps_end; r += W)
        *reinterpret_cast<VU*>(shared_l + r) = exp_lanes::log1pexp_l<V>(lane_at<V>(shared_l + r));
    }
    if constexpr (CHAIN) {
      if (chain_first) {
        for (size_t r = 0; r < steps_end; r += W) {
          V xb[6];
          for (int q = 0; q < nf; q++) xb[q] = lane_at<V>(xsum[q] + r);
          fam_lanes::lane_param<V> p[L::NP + 1];
          M ok = O::all(0.0) == 0.0;
          param_lanes<V, L, FORM1, SLOT1>(s, xb, p, ok, nullptr, held_lanes);
          const V x = fam.chain(p, lane_at<V>(x1.at(from + r)), lane_at<V>(lt + r));
          *reinterpret_cast<VU*>(chain_l + r) = exp_lanes::log1pexp_e<V>(x);
        }
        for (size_t r = 0; r < steps_end; r += W)
          *reinterpret_cast<VU*>(chain_l + r) = exp_lanes::log1pexp_l<V>(lane_at<V>(chain_l + r));
      }
    }
    size_t j = 0;
    size_t nlater = 0;  // the censored rows listed
    for (; j + W <= n; j += W) {
      const size_t i = from + j;
      __builtin_prefetch(lt + j + LN_BLOCK);
      V t1;
      M fast, exact;
      if (kinds) {
        // (a family that reads ln t alone is given it for its time)
        if constexpr (NO_TIME) {
          t1 = lane_at<V>(lt + j);
        } else {
          __builtin_prefetch(x1.at(i + LN_BLOCK));
          t1 = lane_at<V>(x1.at(i));
        }
        __builtin_prefetch(kinds + i + LN_BLOCK);
        const M kd = kind_lanes<V>(kinds + i);
        fast = (kd & 2) == 0, exact = (kd & 1) == 0;
      } else {
        __builtin_prefetch(x1.at(i + LN_BLOCK));
        __builtin_prefetch(sa.at(i + LN_BLOCK));
        step_times<V, L::LN_T>(one_time, x1, sa, sb, st, sf, c_lt, c_eq, min_t, max_t, i, t1, fast, exact);
      }
      // The fused parameters' covariate sums, formed for the block above.
      V xb[6];
      for (int q = 0; q < nf; q++) xb[q] = lane_at<V>(xsum[q] + j);
      fam_lanes::lane_param<V> p[L::NP + 1];
      V shared{};
      if constexpr (SHARED_L) shared = lane_at<V>(shared_l + j);
      param_lanes<V, L, FORM1, SLOT1>(s, xb, p, fast, SHARED_L ? &shared : nullptr, held_lanes);
      if constexpr (TAIL_LATER) {
        // A censored lane's value (its z) waits in its row's place, its
        // range beside it, until the block's tails are taken there.
        V l = fam.row_head(p, t1, lane_at<V>(lt + j), exact, fast);
        // A lane past the guard keeps its value, its row marked; the rows
        // marked are looked at once the block's rows are in. (The guard's
        // comparisons before the NaNs go in: an ordered comparison of a
        // NaN raises the invalid flag, and the block would run again row
        // by row.)
        const M later = fast & ~exact;
        const M in_guards = inside_guards(l, lo, hi);
        l = fast ? l : O::all(nan);
        rare |= ~(fast & (~exact | in_guards));
        *reinterpret_cast<VU*>(ll + j) = l;
        // Each censored lane's range c noted as its count's shift 9 c,
        // and its row put on the block's list.
        if (const unsigned b = lane_bits(later)) {
          const M c = M(tail_class_lanes<L>(l));
          *reinterpret_cast<MU*>(tcls + j) = (c << 3) + c;
          const uint64_t places = LANE_ORDER<W>.at[b] + uint64_t(j) * LANE_ORDER<W>.each;
          std::memcpy(later_rows + nlater, &places, W * sizeof(uint16_t));
          nlater += LANE_ORDER<W>.n[b];
        }
        if constexpr (DEFER)
          if (pend)
            for (size_t q = 0; q < W; q++) run = run + pend[j + q];
      } else {
        V l;
        if constexpr (CHAIN) {
          const V cl = chain_first ? lane_at<V>(chain_l + j) : O::all(0.0);
          l = fam.row(p, t1, lane_at<V>(lt + j), exact, fast, chain_first ? &cl : nullptr);
        } else {
          l = fam.row(p, t1, lane_at<V>(lt + j), exact, fast);
        }
        const M in_guards = inside_guards(l, lo, hi);
        l = fast ? l : O::all(nan);
        rare |= ~(fast & in_guards);
        *reinterpret_cast<VU*>(ll + j) = l;
        if constexpr (MODE == KM_SUM)
          for (size_t q = 0; q < W; q++) run = run + l[q];
      }
    }
    bool any = j < n;  // the last rows, fewer than W: taken alone
    if constexpr (DEFER)
      if (pend) {
        add_rows(total, run, pend, j, pend_n, pend_to);
        pend = nullptr;
      }
    for (; j < n; j++) ll[j] = nan;
    if constexpr (TAIL_LATER) {
      if (nlater > 0) {
        // Each censored row to its range's bucket, the buckets' counts in
        // 9 bits each of one word (no count read back from memory between
        // rows). Then each bucket's tails, its last vector filled out with
        // a value of its range, each to its row, the guard as above.
        uint64_t count = 0;
        for (size_t g = 0; g < nlater; g++) {
          const size_t r = later_rows[g];
          const uint64_t sh = uint64_t(tcls[r]);
          const size_t at = sh * BUCKET_UNIT + ((count >> sh) & 511);
          bv[at] = ll[r];
          br[at] = uint16_t(r);
          count += uint64_t(1) << sh;
        }
        for (int c = 0; c < NCLASS; c++) {
          const size_t m = (count >> (9 * c)) & 511;
          if (m == 0) continue;
          double* v = bv + size_t(c) * BUCKET;
          const uint16_t* rows = br + size_t(c) * BUCKET;
          const size_t mw = (m + W - 1) / W * W;
          for (size_t g = m; g < mw; g++) v[g] = tail_fill<L>(c);
          tail_many<L, V>(c, v, mw);
          // (a lane of the filling past the guard marks the block too)
          M past = O::all(0.0) != 0.0;
          for (size_t g = 0; g < mw; g += W) past |= ~inside_guards(lane_at<V>(v + g), lo, hi);
          any |= fam_lanes::any_lane(past);
          for (size_t g = 0; g < m; g++) ll[rows[g]] = v[g];
        }
      }
    }
    for (size_t q = 0; q < W; q++) any |= rare[q] != 0;
    if (held.raised()) [[unlikely]] {
      for (j = 0; j < n; j++) ll[j] = nan;
      any = true;
    }
    if (any) [[unlikely]] {
      // The rows marked: a NaN (a row the lanes left) or a logarithm past
      // the guard, which is the row alone's unless far below it.
      int64_t floors = 0;
      for (j = 0; j < n; j++) {
        const double l = ll[j];  // (quiet comparisons: the traps are on here)
        if (__builtin_isgreater(l, lo) && __builtin_isless(l, hi)) continue;
        if (FLOOR && __builtin_isless(l, lo_far)) {
          ll[j] = floor_ll;
          floors++;
        } else {
          DATA_IDX = int32_t(from + j + 1);
          ll[j] = lane_one_row(lk, from + j, P, pdf, sdf);
        }
      }
      lik_guards.floor += floors;
    }
    if constexpr (MODE == KM_SUM) {
      // The block's rows lie in one block of the sum's grid unless it
      // straddles one's end; then, or where a row was taken alone, they
      // are summed again in order.
      const bool straddles = (from / LIK_GRID_ROWS) != ((to - 1) / LIK_GRID_ROWS);
      if (any || straddles) [[unlikely]] {
        for (j = 0; j < n; j++) total.row(int32_t(from + j + 1), ll[j]);
      } else if constexpr (DEFER) {
        pend = ll, pend_n = n, pend_to = to;
        half ^= 1;
      } else {
        add_rows(total, run, ll, n, n, to);
      }
    }
    DATA_IDX = int32_t(to);
    ZAV_POLL_SIGNAL();
  }
  if constexpr (DEFER)
    if (pend) add_rows(total, total.part, pend, 0, pend_n, pend_to);
  DATA_IDX = last + 1;
  return MODE == KM_SUM ? total.end(last) : 0.0;
}

// The blocks in four lanes, built for AVX2 (one register a step; with
// BMI2's shifts, which every processor with AVX2 has), taken where the
// processor has it; one SSE2 register of two lanes a step elsewhere, which
// gives the same bits. One fused parameter's form and slot are known to
// the loop.
#if defined(__x86_64__)
template <kernel_mode MODE, int32_t FORM1, int SLOT1, class FAM, class PDF, class SDF>
[[gnu::target("avx2,bmi2")]] [[gnu::noinline]] double lane_blocks_avx2(const lane_kernel<FAM>& lk,
                                                                  int32_t first, int32_t last,
                                                                  double* out, PARAM_ARRAY_TYPE& P,
                                                                  PDF& pdf, SDF& sdf) {
  return lane_blocks<MODE, exp_lanes::v4d, FORM1, SLOT1>(lk, first, last, out, P, pdf, sdf);
}
#endif
template <kernel_mode MODE, int32_t FORM1, int SLOT1, class FAM, class PDF, class SDF>
[[gnu::noinline]] double lane_blocks_sse2(const lane_kernel<FAM>& lk, int32_t first, int32_t last,
                                          double* out, PARAM_ARRAY_TYPE& P, PDF& pdf, SDF& sdf) {
  return lane_blocks<MODE, exp_lanes::v2d, FORM1, SLOT1>(lk, first, last, out, P, pdf, sdf);
}
template <kernel_mode MODE, int32_t FORM1, int SLOT1, class FAM, class PDF, class SDF>
double lane_blocks_of(const lane_kernel<FAM>& lk, int32_t first, int32_t last, double* out,
                      PARAM_ARRAY_TYPE& P, PDF& pdf, SDF& sdf) {
#if defined(__x86_64__)
  if (kernel_wide_lanes)
    return lane_blocks_avx2<MODE, FORM1, SLOT1>(lk, first, last, out, P, pdf, sdf);
#endif
  return lane_blocks_sse2<MODE, FORM1, SLOT1>(lk, first, last, out, P, pdf, sdf);
}
// One fused parameter: its form's loop at its slot.
template <kernel_mode MODE, int32_t FORM1, class FAM, class PDF, class SDF, int... J>
double lane_blocks_at(const lane_kernel<FAM>& lk, int32_t first, int32_t last, double* out,
                      PARAM_ARRAY_TYPE& P, PDF& pdf, SDF& sdf, std::integer_sequence<int, J...>) {
  const int slot = lk.k.fused[0].slot;
  double r = 0.0;
  const bool known =
      ((slot == J + 1 && (r = lane_blocks_of<MODE, FORM1, J + 1>(lk, first, last, out, P, pdf, sdf), true)) ||
       ...);
  return known ? r : lane_blocks_of<MODE, 0, 0>(lk, first, last, out, P, pdf, sdf);
}
template <kernel_mode MODE, class FAM, class PDF, class SDF>
double lane_blocks_for(const lane_kernel<FAM>& lk, int32_t first, int32_t last, double* out,
                       PARAM_ARRAY_TYPE& P, PDF& pdf, SDF& sdf) {
  constexpr auto slots = std::make_integer_sequence<int, FAM::lanes::NP>{};
  if (lk.k.nfused == 1) {
    switch (lk.s.form[0]) {
      case FORM_LOGLIN: return lane_blocks_at<MODE, FORM_LOGLIN>(lk, first, last, out, P, pdf, sdf, slots);
      case FORM_ADD: return lane_blocks_at<MODE, FORM_ADD>(lk, first, last, out, P, pdf, sdf, slots);
      case FORM_LOGISTIC:
        return lane_blocks_at<MODE, FORM_LOGISTIC>(lk, first, last, out, P, pdf, sdf, slots);
      default: break;
    }
  }
  return lane_blocks_of<MODE, 0, 0>(lk, first, last, out, P, pdf, sdf);
}

// The lanes' setup for one evaluation: false where they do not take the
// rows (a parameter or multiplier per row from a column, a fused form or
// coefficient they do not take, a parameter or multiplier not a number,
// the struct's prepare declining the parameters).
template <class FAM>
bool lane_prepare(const term_kernel& k, const PARAM_ARRAY_TYPE& P, double haz,
                  typename FAM::lanes& fam, lane_setup& s) {
  using L = typename FAM::lanes;
  if (k.varying || __builtin_isnan(haz)) return false;
  s.alt = ALT_LOGISTIC;
  for (int j = 0; j <= 6; j++) s.fused_at[j] = -1;
  for (int q = 0; q < k.nfused; q++) s.fused_at[k.fused[q].slot] = q;
  for (int j = 1; j <= L::NP; j++) {
    const double v = P[j];
    if (!(k.fused_mask & (1u << j)) && __builtin_isnan(v)) return false;
    s.v[j] = v;
    s.lnv[j] = masked_ln(v);
    s.ln1mv[j] = __builtin_isless(v, 1.0) ? __builtin_log1p(-v) : masked_ln(1.0 - v);
  }
  for (int q = 0; q < k.nfused; q++) {
    const fused_param& f = k.fused[q];
    if (f.p.m != 0 || !lane_form(f.form)) return false;
    for (int c = 0; c < f.ncov; c++)
      if (f.b[c].m != 0) return false;
    double p = *f.p.p;
    int32_t form = f.form == FORM_HAZARD ? (EXP_HAZARD ? FORM_LOGLIN : FORM_MULTIPLY) : f.form;
    // INVLOGLIN is LOGLIN of 1/p, INVADD 1/p + xb: the reciprocal once here,
    // the same bits as apply_form's DIVIDE(1, p).
    if (form == FORM_INVLOGLIN || form == FORM_INVADD) p = DIVIDE(1.0, p);
    if (form == FORM_INVLOGLIN) form = FORM_LOGLIN;
    s.base[q] = p;
    s.form[q] = form;
    s.lnbase[q] = masked_ln(p);
    const bool positive = form == FORM_LOGLIN || form == FORM_POWER || form == FORM_POWEREXP;
    if (positive ? !(p > 0.0 && p < INFPATTERN) : !(__builtin_fabs(p) < INFPATTERN)) return false;
  }
  double PJ[7];
  for (int j = 0; j <= 6; j++) PJ[j] = P[j];
  if (!fam.prepare(PJ, haz, k.fused_mask)) return false;
  s.val = fam_lanes::val_now(fam);
  return true;
}

template <class FAM, kernel_mode MODE>
double term_rows_in(const term_kernel& k, int32_t first, int32_t last, double* out) {
  // The parameters and the multiplier as the loop starts.
  PARAM_ARRAY_TYPE P;
  const size_t i0 = size_t(first - 1);
  for (int j = 1; j <= FAM::NP; j++) P[j] = kernel_at(k.p[j], i0);
  double haz = kernel_at(k.haz, i0);
  auto pdf = [&P, &haz](double t) { return FAM::pdf(t, P, haz); };
  auto sdf = with_lower<FAM>([&P, &haz](double t) { return FAM::sdf(t, P, haz); }, P, haz);
  if constexpr (MODE != KM_VALUE && !std::is_same_v<typename FAM::lanes, fam_lanes::NOLANES>) {
    typename FAM::lanes fam;
    lane_setup s;
    if (lane_prepare<FAM>(k, P, haz, fam, s)) {
      const ln_guards guard;
      const double* lt = nullptr;
      if (reads_term<typename FAM::lanes>() && k.x1.m != 0 && last - first + 1 >= LN_CACHE_ROWS)
        lt = term_cache<typename FAM::lanes>().size_for(k.x1.p, std::max(size_t(last), k.x1_rows));
      // The rows' kinds, kept per term where there is a select to read.
      uint8_t* kinds = nullptr;
      if (!one_time_of(k) && k.x1.m != 0 && last - first + 1 >= LN_CACHE_ROWS)
        kinds = close_kinds.size_for(close_key(k, FAM::lanes::LN_T), std::max(size_t(last), k.x1_rows));
      const lane_kernel<FAM> lk{k, fam, s, guard, lt, kinds};
      if (last == first) {  // one row (the general loop's): the lanes' bits alone
        DATA_IDX = first;
        if (lt) term_cache<typename FAM::lanes>().refresh(k.x1.p, i0, i0 + 1);
        const double ll = lane_one_row(lk, i0, P, pdf, sdf);
        if constexpr (MODE == KM_SUM) {
          DATA_IDX = last + 1;
          if (k.grid_out) *k.grid_out = 0.0 + ll;  // (its grid block's sum, as the grid closes it)
          return ll;
        } else {
          *out = ll;
          DATA_IDX = last + 1;
          return 0.0;
        }
      }
      return lane_blocks_for<MODE>(lk, first, last, out, P, pdf, sdf);
    }
  }
  // A family whose value forms have a form of their own for the rows of one
  // evaluation (value_rows, the Weibull's) takes its log forms in its lanes
  // alone: where the lanes decline the parameters (a scale not above 0),
  // the value forms take the rows, with their faults.
  if constexpr (MODE != KM_VALUE && FAM::has && !requires { typename FAM::lanes::value_rows; }) {
    bool numbers = !__builtin_isnan(haz);
    for (int j = 1; j <= FAM::NP; j++) numbers &= !__builtin_isnan(P[j]);
    if (!k.varying && k.nfused == 0 && numbers && !k.param_support)
      return term_loop_ln<MODE, FAM>(k, first, last, out, P, haz, pdf, sdf);
  }
  // A family whose value forms have a form prepared for the rows of one
  // evaluation (parameters that hold through them) takes it where its
  // prepare accepts the parameters.
  if constexpr (requires { typename FAM::lanes::value_rows; }) {
    typename FAM::lanes::value_rows w;
    double PJ[7];
    for (int j = 0; j <= 6; j++) PJ[j] = P[j];
    if (!k.varying && k.nfused == 0 && w.prepare(PJ, haz)) {
      // The prepared values are read from w where they are used: the
      // compiler is told w may change in the calls, so it saves none of
      // them in registers across the library calls (a reload each, not a
      // store and a reload).
      __asm__ volatile("" : : "r"(&w) : "memory");
      return term_loop<MODE, FAM::NP>(
          k, first, last, out, P, haz, [&w](double t) { return w.pdf(t); },
          with_lower<FAM>([&w](double t) { return w.sdf(t); }, P, haz));
    }
  }
  return term_loop<MODE, FAM::NP>(k, first, last, out, P, haz, pdf, sdf);
}

template <class FAM>
double term_rows(const term_kernel& k, int32_t first, int32_t last, double* out, bool log) {
  if (out == nullptr) return term_rows_in<FAM, KM_SUM>(k, first, last, nullptr);
  if (log) return term_rows_in<FAM, KM_LOG>(k, first, last, out);
  return term_rows_in<FAM, KM_VALUE>(k, first, last, out);
}

#define ZDF_KERNEL_CASE(code, fam, shape, q, ln, lanes) ZDF_KERNEL_CASE_##shape(code)
#define ZDF_KERNEL_CASE_A(code) \
  case code: return term_rows<family_rows<code>>;
#define ZDF_KERNEL_CASE_A0 ZDF_KERNEL_CASE_A
#define ZDF_KERNEL_CASE_A1 ZDF_KERNEL_CASE_A
#define ZDF_KERNEL_CASE_A2 ZDF_KERNEL_CASE_A
#define ZDF_KERNEL_CASE_A3 ZDF_KERNEL_CASE_A
#define ZDF_KERNEL_CASE_A5 ZDF_KERNEL_CASE_A
#define ZDF_KERNEL_CASE_B1 ZDF_KERNEL_CASE_A
#define ZDF_KERNEL_CASE_K1 ZDF_KERNEL_CASE_A
#define ZDF_KERNEL_CASE_KD1 ZDF_KERNEL_CASE_A
#define ZDF_KERNEL_CASE_K2 ZDF_KERNEL_CASE_A
#define ZDF_KERNEL_CASE_KI ZDF_KERNEL_CASE_A
#define ZDF_KERNEL_CASE_KIR ZDF_KERNEL_CASE_A
#define ZDF_KERNEL_CASE_KII ZDF_KERNEL_CASE_A

term_rows_fn term_rows_for(DF_TYPES code) {
  switch (code) {
    ZAV_DF_LIST(ZDF_KERNEL_CASE)
    default: return nullptr;
  }
}

#define ZDF_KERNEL_HAS_LN(code, fam, shape, q, ln, lanes_) \
  case code: return family_rows<code>::has || !std::is_same_v<family_rows<code>::lanes, fam_lanes::NOLANES>;
// Whether a family's kernel takes its log forms in the log modes.
bool family_has_ln(DF_TYPES code) {
  switch (code) {
    ZAV_DF_LIST(ZDF_KERNEL_HAS_LN)
    default: return false;
  }
}

// A column the program forms from columns before its term (a covariate
// that is a product of two, an interaction or a square; a sum, a
// difference, a negation), formed once for rows 1..rows and read by the
// kernel as it reads a column. It is kept while the data stamp stands
// (data_stamp), formed again at each evaluation where there is none. The
// operations are the operation loop's, so its rows hold
// the bits that loop gives; where one raised an invalid operation or an
// overflow (an infinite covariate times 0, two large ones), the program
// keeps the operation loop, whose fault then comes at its row.
// At most MAX_DERIVED are kept: a new one takes the place (and the
// storage) of one the program being built does not read, and those formed
// from that one are formed again.
struct derived_column {
  row_opcode op;
  const double *a, *b;  // b nil for a negation
  size_t rows;
  uint64_t stamp;  // the data stamp it was formed under (0: none)
  uint64_t build;  // the build_kernel call that last read it
  bool ok;
  std::vector<double> v;
};
constexpr size_t MAX_DERIVED = 32;
std::vector<derived_column> derived_columns;
uint64_t derive_build = 0;  // build_kernel's calls

const double* derive_column(row_opcode op, const double* a, const double* b, size_t rows) {
  const uint64_t stamp = data_stamp();
  derived_column* d = nullptr;
  for (derived_column& c : derived_columns)
    if (c.op == op && c.a == a && c.b == b && c.rows == rows) d = &c;
  if (d == nullptr) {
    if (derived_columns.size() < MAX_DERIVED) {
      d = &derived_columns.emplace_back(derived_column{op, a, b, rows, 0, 0, false, {}});
    } else {
      for (derived_column& c : derived_columns)
        if (c.build != derive_build) d = &c;
      if (d == nullptr) return nullptr;  // all read by this program: it keeps the operation loop
      for (derived_column& c : derived_columns)
        if (c.a == d->v.data() || c.b == d->v.data()) c.stamp = 0;
      d->op = op, d->a = a, d->b = b, d->rows = rows, d->stamp = 0;
    }
  }
  d->build = derive_build;
  if (stamp != 0 && d->stamp == stamp) return d->ok ? d->v.data() : nullptr;
  d->v.resize(rows);
  double* out = d->v.data();
  fp_masked held;
  switch (op) {
    case RO_ADD: for (size_t i = 0; i < rows; i++) out[i] = a[i] + b[i]; break;
    case RO_SUB: for (size_t i = 0; i < rows; i++) out[i] = a[i] - b[i]; break;
    case RO_MUL: for (size_t i = 0; i < rows; i++) out[i] = a[i] * b[i]; break;
    default: for (size_t i = 0; i < rows; i++) out[i] = -a[i]; break;  // RO_NEG
  }
  __asm__ volatile("" : : "r"(out) : "memory");
  d->ok = !held.raised();
  d->stamp = stamp;
  return d->ok ? out : nullptr;
}

// The kernel of a program that is one plain term whose columns hold every
// row of the loop (none read by the length rule, none of integers), with
// before it at most the close time's select and its parameters' covariate
// forms (each its pairs' sums, then the form, read by one parameter slot
// of the term alone), which the kernel fuses into its rows.
void build_kernel(row_program& p) {
  term_kernel& k = p.kernel;
  k = term_kernel{};
  if (!p.reals.empty() || !p.ints.empty() || p.ops.empty()) return;
  const row_op& last_op = p.ops.back();
  if (last_op.op != RO_TERM || last_op.dst != p.result) return;
  row_pdf t = p.pdfs[last_op.aux];
  const term_rows_fn rows = term_rows_for(t.code);
  if (rows == nullptr) return;
  // The operations before the term on columns alone become columns of
  // their own (derive_column); the others are kept in order in pre.
  static std::vector<row_op> pre;
  static std::vector<std::pair<uint16_t, const double*>> derived;
  pre.clear();
  derived.clear();
  derive_build++;
  auto column = [&p](uint16_t g) -> const double* {
    for (const row_column& c : p.full_reals)
      if (c.reg == g) return static_cast<const double*>(c.p);
    for (const auto& [r, q] : derived)
      if (r == g) return q;
    return nullptr;
  };
  for (size_t q = 0; q + 1 < p.ops.size(); q++) {
    const row_op& o = p.ops[q];
    const bool data_op = o.op == RO_ADD || o.op == RO_SUB || o.op == RO_MUL || o.op == RO_NEG;
    const double* a = data_op ? column(o.a) : nullptr;
    const double* b = data_op && o.op != RO_NEG ? column(o.b) : nullptr;
    if (a != nullptr && (o.op == RO_NEG || b != nullptr)) {
      const double* c = derive_column(o.op, a, b, size_t(p.last));
      if (c == nullptr) return;
      derived.emplace_back(o.dst, c);
    } else {
      pre.push_back(o);
    }
  }
  auto value = [&p, &column](uint16_t g) {
    assert(g < p.reg.size());
    if (const double* c = column(g)) return kernel_value{c, ~size_t(0)};
    return kernel_value{&p.reg[g], 0};
  };
  // The operations before the term: a select giving its close time, the
  // pairs and form of each fused parameter.
  size_t i = 0;
  const size_t n = pre.size();
  if (i < n && pre[i].op == RO_SELECT && !t.select && t.nv == 2 && pre[i].dst == t.x[2]) {
    const row_op& o = pre[i++];
    t.select = true;
    t.sel_code = o.code, t.sel_a = o.a, t.sel_b = o.b;
    t.sel_t = uint16_t(o.aux), t.sel_f = uint16_t(o.form);
  }
  while (i < n) {
    if (k.nfused == 6) return;
    fused_param& f = k.fused[k.nfused];
    uint16_t sum = 0;
    while (i < n && pre[i].op == RO_MULADD && pre[i].aux == sum) {
      if (f.ncov == MAX_FUSED_COVARS) return;
      const row_op& o = pre[i++];
      f.x[f.ncov] = value(o.a), f.b[f.ncov] = value(o.b);
      f.ncov++;
      sum = o.dst;
    }
    if (i >= n || pre[i].op != RO_FORM || pre[i].b != sum) return;
    const row_op& o = pre[i++];
    f.form = o.form;
    for (int j = 1; j <= t.np; j++)
      if (t.p[j] == o.dst) {
        if (f.slot) return;  // the form's value read twice
        f.slot = j;
      }
    // The form's value read as a time, the multiplier or by the select:
    // the rows keep it to the operation loop.
    if (f.slot == 0 || t.haz == o.dst) return;
    for (uint16_t x : t.x)
      if (x == o.dst) return;
    if (t.select && (t.sel_a == o.dst || t.sel_b == o.dst || t.sel_t == o.dst || t.sel_f == o.dst))
      return;
    f.p = value(o.a);
    k.p[f.slot] = value(0);  // the rows set it
    k.fused_mask |= 1u << f.slot;
    k.nfused++;
  }
  k.x1 = value(t.x[1]);
  for (const row_column& c : p.full_reals)
    if (c.reg == t.x[1]) k.x1_rows = c.size;
  k.sa = k.sb = value(0);  // 0 = 0: the select's true value
  k.c_eq = true, k.c_lt = false;
  k.st = k.sf = value(t.x[2]);
  if (t.nv == 1) {
    k.st = k.sf = k.x1;  // one time value: the close time is the open one
  } else if (t.select) {
    uint16_t a = t.sel_a, b = t.sel_b, vt = t.sel_t, vf = t.sel_f;
    switch (t.sel_code) {
      case IFN_ISEQ: break;
      case IFN_ISNE: std::swap(vt, vf); break;
      case IFN_ISLT: k.c_lt = true, k.c_eq = false; break;
      case IFN_ISLE: k.c_lt = true; break;
      case IFN_ISGT: k.c_lt = true, k.c_eq = false, std::swap(a, b); break;
      default: k.c_lt = true, std::swap(a, b); break;  // IFN_ISGE, as compare_reals
    }
    k.sa = value(a), k.sb = value(b), k.st = value(vt), k.sf = value(vf);
  }
  for (int j = 1; j <= t.np; j++)
    if (!(k.fused_mask & (1u << j))) k.p[j] = value(t.p[j]), k.varying |= k.p[j].m != 0;
  k.haz = value(t.haz);
  k.varying |= k.haz.m != 0;
  k.min_t = t.min_t;
  k.max_t = t.max_t;
  if (t.param_support) {
    // The widest support: the lanes' test of it; the family's row (or the
    // value forms, per row) tests the parameters' own.
    k.param_support = true;
    k.cns = t.info->T_CNS;
    k.min_t = NEGINFPATTERN, k.max_t = INFPATTERN;
  }
  k.ln = family_has_ln(t.code);
  k.rows = rows;
}

}  // namespace

// Whether every register a program names lies inside its register file
// (the operations' operands, the terms' slots, the columns' targets) and
// every jump inside its operations: the invariant flat_row_value reads
// them by, unchecked. For the asserts.
[[maybe_unused]] static bool program_registers_valid(const row_program& p) {
  const size_t n = p.reg.size(), nops = p.ops.size();
  for (const row_op& o : p.ops) {
    if (o.dst >= n || o.a >= n || o.b >= n) return false;
    switch (o.op) {
      case RO_JUMP:
      case RO_UNLESS:
        if (o.aux > nops) return false;
        break;
      case RO_SELECT:
        if (o.aux >= n || o.form < 0 || size_t(o.form) >= n) return false;
        break;
      case RO_MULADD:
        if (o.aux >= n) return false;
        break;
      case RO_PDF:
      case RO_TERM:
        if (o.aux >= p.pdfs.size()) return false;
        break;
      default: break;
    }
  }
  for (const row_pdf& t : p.pdfs) {
    for (uint16_t x : t.x)
      if (x >= n) return false;
    for (uint16_t q : t.p)
      if (q >= n) return false;
    if (t.haz >= n || (t.select && (t.sel_a >= n || t.sel_b >= n || t.sel_t >= n || t.sel_f >= n)))
      return false;
  }
  for (const auto* list : {&p.full_reals, &p.reals, &p.ints})
    for (const row_column& c : *list)
      if (c.reg >= n) return false;
  return p.result < n;
}

#if defined(__x86_64__)
// (Set while the program's statics start: the processor's features read
// first.)
bool kernel_wide_lanes = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2"));
#else
bool kernel_wide_lanes = false;
#endif

row_program* compile_row(FUNC_PTR F, int32_t last) {
  if (DEBUG > 10 || F == nullptr) return nullptr;  // the tree walk writes the node trace
  row_program& p = scratch;
  p.ops.clear();
  p.full_reals.clear();
  p.reals.clear();
  p.ints.clear();
  p.reg.assign({0.0, 1.0});
  p.pdfs.clear();
  end_jumps.clear();
  COMPILER c{p, last};
  const int r = c.real(F);
  if (r < 0) return nullptr;
  p.result = uint16_t(r);
  p.single_term = p.ops.size() == 1 && p.ops[0].op == RO_TERM && p.ops[0].dst == p.result;
  p.ln_last = !p.ops.empty() && (p.ops.back().op == RO_PDF || p.ops.back().op == RO_TERM) &&
              p.ops.back().dst == p.result && p.pdfs[p.ops.back().aux].standard &&
              df_has_ln(p.pdfs[p.ops.back().aux].code);
  for (const row_op& o : p.ops) p.ln_last &= o.op != RO_JUMP && o.op != RO_UNLESS;
  p.last = last;
  assert(program_registers_valid(p));
  build_kernel(p);
  return &p;
}

namespace {
// Row r's columns into their registers.
inline double* load_row(row_program& p, int32_t r) {
  double* R = p.reg.data();
  for (const row_column& c : p.full_reals) R[c.reg] = static_cast<const double*>(c.p)[r - 1];
  for (const row_column& c : p.reals) R[c.reg] = static_cast<const double*>(c.p)[column_index(c, r)];
  for (const row_column& c : p.ints)
    R[c.reg] = double(static_cast<const int32_t*>(c.p)[column_index(c, r)]);
  return R;
}

// The program's operations before n on registers R.
inline void run_ops(row_program& p, double* R, size_t n) {
  const row_op* ops = p.ops.data();
  for (size_t pc = 0; pc < n;) {
    const row_op& o = ops[pc++];
    switch (o.op) {
      case RO_ADD: R[o.dst] = R[o.a] + R[o.b]; break;
      case RO_SUB: R[o.dst] = R[o.a] - R[o.b]; break;
      case RO_MUL: R[o.dst] = R[o.a] * R[o.b]; break;
      case RO_DIV: R[o.dst] = DIVIDE(R[o.a], R[o.b]); break;
      case RO_NEG: R[o.dst] = -R[o.a]; break;
      case RO_MOVE: R[o.dst] = R[o.a]; break;
      case RO_JUMP: pc = o.aux; break;
      case RO_UNLESS:
        if (!compare_reals(o.code, R[o.a], R[o.b])) pc = o.aux;
        break;
      case RO_SELECT:
        R[o.dst] = compare_reals(o.code, R[o.a], R[o.b]) ? R[o.aux] : R[o.form];
        break;
      case RO_MULADD: R[o.dst] = R[o.a] * R[o.b] + R[o.aux]; break;
      case RO_FORM: R[o.dst] = apply_form(o.form, R[o.a], R[o.b]); break;
      case RO_PDF: R[o.dst] = run_pdf(p.pdfs[o.aux], R); break;
      case RO_TERM: R[o.dst] = run_term(p.pdfs[o.aux], R); break;
    }
  }
}
}  // namespace

double flat_row_value(row_program& p, int32_t r) {
  double* R = load_row(p, r);
  if (p.single_term) return R[p.result] = run_term(p.pdfs[0], R);
  run_ops(p, R, p.ops.size());
  return R[p.result];
}

double flat_row_log(row_program& p, int32_t r, double& l) {
  if (p.kernel.ln && r >= 1 && r <= p.last) {
    // The kernel over this row alone: the bits its runs over many give.
    double ll;
    DATA_IDX = r;
    (void)p.kernel.rows(p.kernel, r, r, &ll, true);
    DATA_IDX = r;
    l = ll < 709.0 ? TRUNCEXP(ll) : INFPATTERN;
    return ll;
  }
  if (p.ln_last) {
    // The term's inputs, then the term in its family's log forms, as the
    // tree walk takes them.
    double* R = load_row(p, r);
    run_ops(p, R, p.ops.size() - 1);
    const row_pdf& t = p.pdfs[p.ops.back().aux];
    if (t.select) R[t.x[2]] = compare_reals(t.sel_code, R[t.sel_a], R[t.sel_b]) ? R[t.sel_t] : R[t.sel_f];
    PARAM_ARRAY_TYPE P{};
    for (int j = 1; j <= t.np; j++) P[j] = R[t.p[j]];
    return standard_type_term_ln(t.code, *t.info, t.nv, R[t.x[1]], R[t.x[2]], R[t.x[3]],
                                 R[t.x[4]], P, R[t.haz], l);
  }
  l = flat_row_value(p, r);
  return give_loglik(l, DATF_SUMLL, nullptr);
}

bool row_kernel(row_program& p, int32_t last, double* out, bool log, double& total) {
  const int32_t first = DATA_IDX;
  if (p.kernel.rows == nullptr || first < 1 || first > last || last > p.last) return false;
  total = p.kernel.rows(p.kernel, first, last, out, log);
  return true;
}

bool row_kernel_blocks(row_program& p, int32_t last, double* sums) {
  double total;
  p.kernel.grid_out = sums;
  const bool ran = row_kernel(p, last, nullptr, true, total);
  p.kernel.grid_out = nullptr;
  return ran;
}

double* row_registers(row_program& p, size_t& n) {
  n = p.reg.size();
  return p.reg.data();
}

uint64_t row_shape(const row_program& p) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the shape's fields
  auto mix = [&h](uint64_t v) {
    for (int i = 0; i < 8; i++, v >>= 8) h = (h ^ (v & 0xff)) * 1099511628211ull;
  };
  mix(p.reg.size());
  mix(p.result);
  for (const row_op& o : p.ops)
    mix(uint64_t(o.op) | uint64_t(o.code) << 8 | uint64_t(o.dst) << 16 | uint64_t(o.a) << 32 |
        uint64_t(o.b) << 48),
        mix(o.aux), mix(uint64_t(uint32_t(o.form)));
  for (const auto* list : {&p.full_reals, &p.reals, &p.ints}) {
    mix(list->size());
    for (const row_column& c : *list) mix(uintptr_t(c.p)), mix(c.size), mix(c.reg);
  }
  for (const row_pdf& t : p.pdfs) {
    mix(uint64_t(t.code) | uint64_t(t.nv) << 8 | uint64_t(t.np) << 16 | uint64_t(t.haz) << 32 |
        uint64_t(t.fixed) << 48 | uint64_t(t.plain) << 49 | uint64_t(t.select) << 50 |
        uint64_t(t.param_support) << 51);
    mix(uint64_t(t.sel_code) | uint64_t(t.sel_a) << 8 | uint64_t(t.sel_b) << 24 |
        uint64_t(t.sel_t) << 40);
    mix(t.sel_f);
    for (uint16_t x : t.x) mix(x);
    for (uint16_t q : t.p) mix(q);
  }
  return h;
}

bool row_column_span(const row_program& p, size_t i, const void*& q, size_t& bytes) {
  for (const auto* list : {&p.full_reals, &p.reals, &p.ints}) {
    if (i < list->size()) {
      const row_column& c = (*list)[i];
      q = c.p;
      bytes = size_t(c.size) * (list == &p.ints ? sizeof(int32_t) : sizeof(double));
      return true;
    }
    i -= list->size();
  }
  return false;
}
