// Help on the elements of the language: the intrinsic functions and
// procedures (a full form for -h, a brief line for the FUNCTIONS and
// PROCEDURES lists), the parameter forms and the expression parts, with the
// text blocks several parts share. Names, argument counts and descriptions
// come from IFN_INFO, IPR_INFO, FORM_INFO, PART_INFO and DATF_STR.
#include "front/init_zav_ifn.h"
#include "help/help.h"
#include "platform/console.h"
#include "numeric/mathlib.h"

namespace {


// The argument pattern of a call: nothing, (x), (x1, x2, ...) for any
// number, or (x1, ..., xN).
void put_arguments(int n) {
  // A count of zero writes nothing, not even "()", so a call without arguments is listed as its
  // bare name.
  if (n == 0) return;
  // One argument is shown without an index: the loop below would print "(x1)".
  if (n == 1) {
    stdout_write("(x)");
    return;
  }
  // A negative count marks a call that takes any number of arguments. It must be caught before the
  // loop, which would run zero times and leave "()".
  if (n < 0) {
    stdout_write("(x1, x2, ...)");
    return;
  }
  stdout_write("(");
  // Only counts of two or more get here. For n = 3 the pieces join to "(x1, x2, x3)"; the comma is
  // written before each item but the first, so none trails.
  for (int k = 1; k <= n; ++k) {
    if (k > 1) stdout_write(", ");
    stdout_write("x");
    stdout_write(INT2STR(k, 1));
  }
  stdout_write(")");
}

// Stops at the nullptr entry, so every array passed in has to end with one or the loop runs past
// its end. An empty string is not an end: it prints as a blank line, which INTEGRATE_LINES uses as
// a separator.
void put_lines(const char* const* lines) {
  for (; *lines; ++lines) stdout_line(*lines);
}

// ---------------------------------------------------------------- forms

// The lines of each parameter form, by form code; nil-ended.
const char* const FORM_ADD_LINES[] = {" p' =  p + XB", nullptr};
// The form blocks put the formula first and then, where there is one, the condition or the range
// of p'. PRINT_FORM_INFO supplies the sentence that leads into them.
const char* const FORM_DIVIDE_LINES[] = {" p' = p/XB", " XB <> 0", nullptr};
// The factor 1 + exp(XB) stays above 1, so XB = 0 gives 2*p and not p.
const char* const FORM_EXCESS_LINES[] = {" p' = p*[1 + exp(XB)]", " NEGINFINITY < p' < INFINITY", nullptr};
// The exponential turns any finite p + XB into a positive p'; p + XB = 0 gives 1.
const char* const FORM_EXPADD_LINES[] = {" p' = exp(p + XB)",
                                         " 0 < p' < INFINITY for NEGINFINITY < (p + XB) < INFINITY", nullptr};
const char* const FORM_FISHER_LINES[] = {" p' = ln[(1 + p + XB)/(1 - p - XB))/2]", "-1 < p' < 1", nullptr};
const char* const FORM_FISHERINV_LINES[] = {" p' = exp[2(p + XB) - 1]/[exp(2(p + XB) + 1]",
                                            " NEGINFINITY < p' < INFINITY", nullptr};
// The covariates are added after p is inverted: p = 2 and XB = 1 give 1.5.
const char* const FORM_INVADD_LINES[] = {" p' = XB + 1/p", " p <> 0", nullptr};
// Here exp(XB) joins p before the inversion: p = 1 and XB = 0 give 1/(1 + 1) = 0.5.
const char* const FORM_INVERT_LINES[] = {" p' = 1/[p + exp(XB)]", " p + exp(XB) <> 0", nullptr};
const char* const FORM_INVLOGLIN_LINES[] = {" p' = exp(XB)/p", " pnez", nullptr};
// The reciprocal of the FORM_DIVIDE result, so the condition moves from XB to p: p = 4 and XB = 2
// give 0.5 here and 2 there.
const char* const FORM_INVMULTIPLY_LINES[] = {" p' = XB/p", " p <> 0", nullptr};
// Both variants are printed whatever ALT_LOGISTIC holds, since the text is fixed. They are mirror
// images that add up to 1: exp(p + XB) = 3 gives 1/4 in the first and 3/4 in the second.
const char* const FORM_LOGISTIC_LINES[] = {
    " p' = 1/[1 + exp(p + XB)]  if ALT_LOGISTIC = FALSE",
    " p' = exp(p + XB)/[1 + exp(p + XB)]  if ALT_LOGISTIC = TRUE",
    " 0 < p' < 1 for NEGINFINITY < (p + XB) < INFINITY", nullptr};
const char* const FORM_LOGIT_LINES[] = {" p' = log[exp(p + XB)]/[1 + exp(p + XB)]",
                                        " 0 < p' < 1 for NEGINFINITY < (p + XB) < INFINITY", nullptr};
// With XB = 0 the factor exp(XB) is 1 and p is left unchanged, whereas FORM_MULTIPLY gives 0 for
// the same XB.
const char* const FORM_LOGLIN_LINES[] = {" p' = p*exp(XB)", " NEGINFINITY < p' < INFINITY", nullptr};
const char* const FORM_MULTIPLY_LINES[] = {" p' = p*(XB)", " NEGINFINITY < p' < INFINITY", nullptr};
// This formula has no XB, which is why PRINT_FORM_INFO leaves out its closing line about XB for
// FORM_REAL.
const char* const FORM_NUMBER_LINES[] = {" p' = p  (no transformation)", nullptr};
const char* const FORM_POWER_LINES[] = {" p' = p^XB", nullptr};
// XB = 0 makes the exponent 1 and leaves p unchanged; in FORM_POWER the same XB makes it 0.
const char* const FORM_POWEREXP_LINES[] = {" p' = p^exp(XB)", nullptr};

// The position in the table is the form code and nothing checks it, so a new form has to be
// inserted at the place its code has. The trailing comments name the code of each slot.
const char* const* const FORM_LINES[FORM_LAST + 1] = {
    nullptr,                 // FORM_UDF
    FORM_ADD_LINES,          // FORM_ADD
    FORM_DIVIDE_LINES,       // FORM_DIVIDE
    FORM_EXCESS_LINES,       // FORM_EXCESS_
    FORM_EXPADD_LINES,       // FORM_EXPADD
    FORM_FISHER_LINES,       // FORM_FISHER
    FORM_FISHERINV_LINES,    // FORM_FISHERINV
    FORM_INVADD_LINES,       // FORM_INVADD
    FORM_INVERT_LINES,       // FORM_INVERT
    FORM_INVLOGLIN_LINES,    // FORM_INVLOGLIN
    FORM_INVMULTIPLY_LINES,  // FORM_INVMULTIPLY
    FORM_LOGISTIC_LINES,     // FORM_LOGISTIC
    FORM_LOGIT_LINES,        // FORM_LOGIT
    FORM_LOGLIN_LINES,       // FORM_LOGLIN
    FORM_MULTIPLY_LINES,     // FORM_MULTIPLY
    FORM_NUMBER_LINES,       // FORM_REAL (named NUMBER)
    FORM_POWER_LINES,        // FORM_POWER
    FORM_POWEREXP_LINES,     // FORM_POWEREXP
};

// ---------------------------------------------------------------- parts

const char* const UFUNCTION_LINES[] = {
    "User defined functions",
    "  FUNCTION <name>:<type> <statements> END",
    "  FUNCTION <name>(<arg>:<type>, . . .):<type> <statements> END",
    "  FUNCTION <name>(VAR <arg>:<type>, . . .):<type> <statements> END",
    "    <arg> is the formal name of the argument within the procedure",
    "    <type> is a type (INTEGER, REAL, etc.)",
    "    the variable RETURN is defined for the return value",
    "    VAR passes the variable so it can be modified for the caller",
    "e.g FUNCTION triple(v:REAL):REAL  RETURN=v*3  END",
    nullptr};

// DATA and PDATA share this text, so it has no heading of its own: print_part_block writes the
// keyword line first, and the END here closes that heading.
const char* const DATA_PART_LINES[] = {
    "  [BEGIN <stments> END [,]]",
    "   expr",
    "  [[,] BEGIN <stments> END]",
    "END",
    " Computes a likelihood over the current data.  Expr is evaluated",
    " over all observations.  The sum or product of the (logged) data is computed",
    nullptr};

// PDATA splits the rows among forked worker processes.
const char* const PDATA_WORKER_LINES[] = {
    " PDATA shares the rows out to worker processes, one per CPU.  Its BEGIN",
    " blocks run inside the workers: what they assign is lost when they end.",
    nullptr};

// The brackets nest by dimension: the [1 TO 2, 1 TO 3] example takes two inner lists of three
// values each.
const char* const DATAARRAY_LINES[] = {
    "A data array initializes single or multidimensional arrays",
    "  <var>:<type>[i TO j] = [<expr>, <expr> ...]",
    "  <var>:<type>[i TO j, ...] = [[<expr>, ..., <expr>] [...] ...]",
    "e.g.  i:BOOLEAN[1 TO 4] = [TRUE, FALSE, FALSE, TRUE]",
    "e.g.  i:INTEGER[1 TO 2, 1 TO 3] = [[1, 2, 3] [4, 5, 6]]",
    nullptr};

// The expr3 line has to stay last: print_part_block continues its sentence with "otherwise DIFF_DX
// is used" and then adds the line for expr4. Those lines are not here because one of them contains
// a number fetched at run time.
const char* const DERIVATIVE_LINES[] = {
    "DERIVATIVE v = expr1, expr2  END",
    "DERIVATIVE v = expr1, expr2, expr3 END",
    "DERIVATIVE (expr4) v = expr1, expr2  END",
    "DERIVATIVE (expr4) v = expr1, expr2, expr3 END",
    " v is the variable of differentiation.",
    " expr1 is the value at which to evaluate the derivative.",
    " expr2 is the expression for which the derivative is found.",
    " expr3 (if any) is the largest (initial) value of dx to use.",
    nullptr};

// The optional arguments go by position, so a limit on the iterations (expr5) can only be given
// together with expr3 and expr4.
const char* const FINDMIN_LINES[] = {
    "FINDMIN v (expr1, expr2) expr END",
    "FINDMIN v (expr1, expr2, expr3) expr END",
    "FINDMIN v (expr1, expr2, expr3, expr4) expr END",
    "FINDMIN v (expr1, expr2, expr3, expr4, expr5) expr END",
    " v is variable to search over.",
    " expr1 is the lowest bounds in v to search.",
    " expr2 is the highest bounds in v to search.",
    " expr3 is the starting value of v to use",
    " expr4 is the convergence criterion.",
    " expr5 is the maximum number of iterations.",
    " expr is the function (of v) to search.",
    nullptr};

// Unlike FINDMIN there is no starting value, so the third and fourth arguments here are the
// criterion and the iteration limit, which are fourth and fifth there.
const char* const FINDZERO_LINES[] = {
    "FINDZERO v (expr1, expr2) expr END",
    "FINDZERO v (expr1, expr2, expr3) expr END",
    "FINDZERO v (expr1, expr2, expr3, expr4) expr END",
    " v is variable to search for zero over.",
    " expr1 is the lowest bounds in v to search.",
    " expr2 is the highest bounds in v to search.",
    " expr3 is the convergence criterion.",
    " expr4 is the maximum number of iterations.",
    " expr is the function (of v) whose zero is sought.",
    nullptr};

const char* const IFN_PART_LINES[] = {
    "Simple functions have 0 or more arguments and return a value.",
    "Arguments are enclosed in parenthesis. E.g. SIN(x), ROOT(16, 2)",
    "Type zav -h FUNCTIONS for a complete list of simple functions",
    nullptr};

const char* const IF_PART_LINES[] = {
    "The IF function conditionally returns expressions",
    "IF bexpr1 THEN expr2 ELSE expr3 END",
    "IF bexpr1 THEN expr2 ELSEIF bexpr4 THEN ... ELSE expr3 END",
    " Evaluates and returns expr2 if boolean bexpe1 is true;",
    " otherwise evaluates and returns expr3.  The second form",
    " allows multiple levels of conditional evaluation.",
    nullptr};

// The integrand is expr3 in both forms; expr4 is the optional third item inside the parentheses.
// The line on INTEGRATE_TOL is added by print_part_block, so it appears after INTEGRATE_N.
const char* const INTEGRATE_LINES[] = {
    "INTEGRATE v (expr1, expr2) expr3 END",
    "INTEGRATE v (expr1, expr2, expr4) expr3 END",
    " v is the variable of integration.",
    " expr1 is evaluated for the lower limit of integration.",
    " expr2 is evaluated for the upper limit of integration.",
    " expr3 is the integrand, and may reference v.",
    " expr4 is convergence criterion, or number of points/iterations",
    "",
    " INTEGRATE_METHOD = I_TRAP_CLOSED uses closed trapezoidal integration",
    " INTEGRATE_METHOD = I_TRAP_OPEN uses open trapezoidal integration",
    " INTEGRATE_METHOD = I_SIMPSON uses open simpson integration",
    " INTEGRATE_METHOD = I_AQUAD (default) uses adaptive quadrature integration",
    " INTEGRATE_METHOD = I_ROMBERG uses Romberg integration",
    " INTEGRATE_N is the number of iterations (default: 100)",
    nullptr};

// Rows are grouped by the truth of expr1, in contrast to LEVELDELTA, which groups them by its
// value. The text ends before the forms, which OPTIONAL_DATF prints next.
const char* const LEVEL_LINES[] = {
    "LEVEL expr1 THEN optional_form",
    "              [BEGIN <stments> END [,]]",
    "              expr2",
    "              [[,] BEGIN <stments> END]",
    "            END",
    " Computes a nested likelihood by evaluating expr2 over",
    " all observations while expr1 is true.  The likelihood is",
    " returned as a single likelihood when the condition fails",
    nullptr};

// By this rule expr1 values of 1, 1, 2 over three rows give two nested likelihoods: one for the
// first two rows and one for the third.
const char* const LEVELDELTA_LINES[] = {
    "LEVELDELTA expr1 THEN optional_form",
    "                  [BEGIN <stments> END [,]]",
    "                  expr2",
    "                  [[,] BEGIN <stments> END]",
    "                END",
    " Computes a nested likelihood while expr1 does not change",
    " The nested likelihood (expr2) is returned as a single ",
    " likelihood when expr1 changes.",
    nullptr};

const char* const PARAM_LINES[] = {
    "  PARAM p <paramlist> <covarlist> END",
    " p is a parameter to be estimated. <paramlist> may contain",
    " LOW = expr  HIGH = expr  START = expr  TEST = expr  FORM = param_form",
    " covarlist is 0 or more covariates specified as:",
    "    COVAR expr1 expr2",
    nullptr};

// The last line ends in "for example:", so the two worked models must be printed straight after
// it.
const char* const PDF_LINES[] = {
    "Returns the pdf, cdf, sdf, or hazard function",
    "PDF pdf_spec END",
    " where pdf_spec is a pdf type, for example:",
    nullptr};

// The syntax and the example are separate arrays because QDFINFO, which explains pdfname, q and
// the truncation points, is printed between them. PPDF, QUANTILE and QDF are split for the same
// reason.
const char* const PHAZARD_LINES[] = {
    "Returns the p-hazard (the hazard for a given probability)",
    "PHAZARD pdfname(q) parameters END",
    "PHAZARD pdfname(q, left, right) parameters END",
    nullptr};
const char* const PHAZARD_EXAMPLE[] = {"Example: ", "  PHAZARD NORMAL(0.025) 4, 1 END", nullptr};

const char* const PPDF_LINES[] = {
    "Returns the p-pdf (the density for a given probability)",
    "PPDF pdfname(q) parameters END",
    "PPDF pdfname(q, left, right) parameters END",
    nullptr};
// In this call 0.025 is q, 0 and 100 are the left and right truncation points, and 4 and 1 are the
// parameters of NORMAL.
const char* const PPDF_EXAMPLE[] = {"Example: ", "  PPDF NORMAL(0.025, 0, 100) 4, 1 END", nullptr};

// The value is fixed before the statement runs. With v = 1, the expression v and the statement v =
// v + 1, POSTASSIGN returns 1 where PREASSIGN returns 2.
const char* const POSTASSIGN_LINES[] = {
    "POSTASSIGN expr, statement END",
    " expr is evaluated (and returned), then statement is executed",
    nullptr};

const char* const PREASSIGN_LINES[] = {
    "PREASSIGN statement , expr END",
    " executes a statement, and then evaluates and returns expr",
    nullptr};

const char* const PRODUCT_LINES[] = {
    "PRODUCT i (expr1, expr2) expr3 END",
    "PRODUCT i (expr1, expr2, expr4) expr3 END",
    " i is the variable of summation.",
    " expr1 is evaluated for the lower summation limit.",
    " expr2 is evaluated for the upper summation limit.",
    " expr3 (may reference i) is multiplied over the limits",
    " expr4 is an optional convergence criterion.",
    nullptr};

const char* const QUANTILE_LINES[] = {
    "Returns the quantile function",
    "QUANTILE pdfname(q) parameters END",
    "QUANTILE pdfname(q, left, right) parameters END",
    nullptr};
// The second example shows that q may itself be an expression and that the truncation points can
// be left out.
const char* const QUANTILE_EXAMPLE[] = {
    "Examples: ", "  QUANTILE NORMAL(0.025, 0, 100) 4, 1 END", "  QUANTILE WEIBULL(RAND) 10, 2 END", nullptr};

const char* const QDF_LINES[] = {
    "Returns the quantile density function",
    "QDF pdfname(q) parameters END",
    "QDF pdfname(q, left, right) parameters END",
    nullptr};
const char* const QDF_EXAMPLE[] = {"Example: ", "  QDF NORMAL(0.025, 0, 100) 4, 1 END", nullptr};

const char* const SUMMATION_LINES[] = {
    "SUMMATION i (expr1, expr2, expr4) expr3 END",
    "SUMMATION i (expr1, expr2) expr3 END",
    " i is the variable of summation.",
    " expr1 is evaluated for the lower summation limit.",
    " expr2 is evaluated for the upper summation limit.",
    " expr3 (may reference i) is summed over the limits",
    " expr4 is an optional convergence criterion",
    nullptr};

// The block of one part between its two empty lines.
void print_part_block(int p) {
  // Each case writes only the body, because PRINT_PART_INFO adds the empty lines around it. Cases
  // that mix fixed and computed text depend on the order of their calls.
  switch (p) {
    case P_IDENT:
    case P_ARRAY:
      // MSTRING has to start the expression: + cannot join two plain character pointers.
      stdout_line(MSTRING("Information unavailable for ") + PART_INFO[p]);
      return;
    case P_UFUNCTION: put_lines(UFUNCTION_LINES); return;
    case P_DATA:
    case P_PDATA:
      // The keyword line is the only part of the opening that differs between the two, so it is
      // chosen here and the rest is shared.
      stdout_line(p == P_DATA ? "DATA  optional_form" : "PDATA optional_form");
      put_lines(DATA_PART_LINES);
      // The argument picks the default named in the last line. It is SUMLL for whole data sets,
      // while the two level parts below pass DATF_PRODUCT.
      OPTIONAL_DATF(DATF_SUMLL);
      // After the block's sentence and its forms, not between them.
      if (p == P_PDATA) put_lines(PDATA_WORKER_LINES);
      return;
    case P_DATAARRAY: put_lines(DATAARRAY_LINES); return;
    case P_DERIVATIVE:
      put_lines(DERIVATIVE_LINES);
      // Finishes the sentence on expr3. The number is fetched when the help is printed, unlike the
      // tolerance of INTEGRATE below, which is a literal.
      stdout_line(MSTRING("       otherwise DIFF_DX is used for dx (default:") +
                  REALSTRING(GET_INTERNAL_R("DIFF_DX"), 10, 1) + ")");
      stdout_line(" expr4 (if any) is the order of the derivative to be found.");
      return;
    case P_FINDMIN: put_lines(FINDMIN_LINES); return;
    case P_FINDZERO: put_lines(FINDZERO_LINES); return;
    case P_IFN: put_lines(IFN_PART_LINES); return;
    case P_IF: put_lines(IF_PART_LINES); return;
    case P_INTEGRATE:
      // The defaults shown are the settings' start values, not their current ones.
      put_lines(INTEGRATE_LINES);
      // The 1e-8 is written out here, so it has to be changed by hand if the start value of
      // INTEGRATE_TOL changes.
      stdout_line(MSTRING(" INTEGRATE_TOL is the convergence criterion (default: ") + REALSTRING(1e-8, 8, 1) +
                  ")");
      return;
    case P_LEV:
      put_lines(LEVEL_LINES);
      OPTIONAL_DATF(DATF_PRODUCT);
      return;
    case P_LEVELDELTA:
      put_lines(LEVELDELTA_LINES);
      OPTIONAL_DATF(DATF_PRODUCT);
      return;
    case P_PARAM:
      put_lines(PARAM_LINES);
      PARAMEXAMPLE2();
      return;
    case P_PDF:
      put_lines(PDF_LINES);
      // The first model puts its covariates on the hazard and the second puts them under a
      // parameter, so both are needed to show the two places.
      PARAMEXAMPLE1();
      PARAMEXAMPLE2();
      return;
    case P_PHAZARD:
      put_lines(PHAZARD_LINES);
      QDFINFO();
      put_lines(PHAZARD_EXAMPLE);
      return;
    case P_PPDF:
      put_lines(PPDF_LINES);
      QDFINFO();
      put_lines(PPDF_EXAMPLE);
      return;
    case P_POSTASSIGN: put_lines(POSTASSIGN_LINES); return;
    case P_PREASSIGN: put_lines(PREASSIGN_LINES); return;
    case P_PRODUCT: put_lines(PRODUCT_LINES); return;
    case P_QUANT:
      put_lines(QUANTILE_LINES);
      QDFINFO();
      put_lines(QUANTILE_EXAMPLE);
      return;
    case P_QDF:
      put_lines(QDF_LINES);
      QDFINFO();
      put_lines(QDF_EXAMPLE);
      return;
    case P_SUMMATION: put_lines(SUMMATION_LINES); return;
    // A code without a case prints nothing, and PRINT_PART_INFO then shows just its two empty
    // lines.
    default: return;
  }
}

}  // namespace

void PRINT_IFN_INFO(int I, bool BRIEF) {
  const IFN_INFO_REC& r = IFN_INFO[I];
  if (!BRIEF) stdout_write("Function ");
  stdout_write(r.NAME);
  put_arguments(r.N);
  if (!BRIEF) stdout_line();
  // The description is printed right after this word, so the INFO texts have to read as its
  // object.
  stdout_write(" returns ");
  stdout_line(r.INFO);
}

// Works like PRINT_IFN_INFO, but no "returns" is written: the INFO text of a procedure follows a
// single space and must bring its own verb.
void PRINT_IPR_INFO(int I, bool BRIEF) {
  const IPR_INFO_REC& r = IPR_INFO[I];
  if (!BRIEF) stdout_write("Procedure ");
  stdout_write(r.NAME);
  put_arguments(r.N);
  if (!BRIEF) stdout_line();
  stdout_write(" ");
  stdout_line(r.INFO);
}

// F indexes both FORM_INFO and FORM_LINES, so the two tables have to keep the same order of form
// codes.
void PRINT_FORM_INFO(int F) {
  stdout_line();
  stdout_write(FORM_INFO[F].NAME);
  stdout_line(" transforms parameter p into a new parameter p' as ");
  put_lines(FORM_LINES[F]);
  if (F != FORM_REAL) stdout_line("where XB is a vector of covariates and parameters.");
  stdout_line();
}

void PRINT_PART_INFO(int P) {
  stdout_line();
  print_part_block(P);
  stdout_line();
}

// D indexes DATF_STR and affects only the last line. The difference between the forms, for
// likelihoods 0.5 and 0.2: PRODUCT gives 0.1, SUMLL gives ln(0.5) + ln(0.2) = ln(0.1), about
// -2.303, and SUM expects values that are already logged.
void OPTIONAL_DATF(int D) {
  stdout_line("   where optional_form is: FORM = <formtype>");
  stdout_line("   <formtype> is one of");
  stdout_line("     SUMLL -- Takes the log of the likelihood and sums over the data");
  stdout_line("     SUM or SUMMATION -- Sums loglikelihoods over the data");
  stdout_line("     PROD or PRODUCT -- Takes the product of likelihoods over the data");
  stdout_line(MSTRING("   The default is FORM = ") + DATF_STR[D]);
}

// Starts with an empty line but ends without one, so a second example can follow directly and
// bring its own separator.
void PARAMEXAMPLE1() {
  stdout_line();
  stdout_line("A NORMAL hazard model is specified:");
  stdout_line();
  stdout_line("  PDF NORMAL (t1 t2 t3 t4)");
  stdout_line("        PARAM mean  LOW=0  HIGH=10  START=2 END");
  stdout_line("        PARAM stdev LOW=0.001  HIGH=2  START=1 END");
  stdout_line("        HAZARD COVAR age PARAM bage LOW=-1 HIGH=1 START=0 END");
  stdout_line("               COVAR sex PARAM bsex LOW=-1 HIGH=1 START=0 END");
  stdout_line("  END {pdf}");
}

void PARAMEXAMPLE2() {
  stdout_line();
  stdout_line("A WEIBULL accelerated failure time model is specified:");
  stdout_line();
  stdout_line("  PDF WEIBULL (t1 t2 t3 t4)");
  stdout_line("        PARAM mean  LOW=0  HIGH=10  START=2 END");
  stdout_line("          COVAR age PARAM bage LOW=-1 HIGH=1 START=0 END");
  stdout_line("          COVAR sex PARAM bsex LOW=-1 HIGH=1 START=0 END");
  stdout_line("        END {param mean}");
  stdout_line("        PARAM stdev LOW=0.001  HIGH=2  START=1 END");
  stdout_line("  END {pdf}");
}

// Ends with an empty line to set off the example that its four callers print next. It starts
// without one, since its first line continues the syntax lines above it.
void QDFINFO() {
  stdout_line(" where pdfname is a predefined pdf name");
  stdout_line("       q - quantile (0 <= q <= 1)");
  stdout_line("       left - optional left truncation point");
  stdout_line("       right - optional right truncation point");
  stdout_line("       parameters are the intrinsic params for pdf");
  stdout_line("         including HAZARD, if allowed");
  stdout_line();
}
