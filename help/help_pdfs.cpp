// The help of one distribution type, assembled from its DF_INFO row: the
// heading, the time variables and their range, each intrinsic parameter with
// its class and constraint, the type's formula block (help_formulas.cpp) and
// whether covariates may act on the hazard. Also the one-line notes that the
// formula blocks share.
#include "help/help.h"
#include "platform/console.h"

// Prints the help page of one distribution, writing to the console in call order. PRINT_PDF_INFO
// drives it: it looks up the DF_INFO row, gives the time variables to PRINTTIMEINFO and each
// parameter to PRINT_CONSTRAINT, then lets PRINT_PDF_FORMULAS walk the formula table of the type.
// Table entries either carry text of their own or select one of the small note routines, so
// wording shared by several types is kept once. PRINT_CONSTRAINT serves both the time range and
// the parameters, and gathers its whole line in one string before writing it.
void PRINT_CONSTRAINT(PNAME_INFO_PTR NAMES, CONSTRAINT_TYPE C, PNAME_STR X, PCLASS_TYPE CLASS) {
  MSTRING l("  ");
  l += X;
  l += ": (";
  l += PC_STR[CLASS];
  l += ")  ";
  // Parameter names count from 1. Slots 1 to 3 are read whatever the constraint, so a name row
  // needs at least four slots even for a type with fewer parameters.
  const char* p1 = NAMES[1];
  const char* p2 = NAMES[2];
  const char* p3 = NAMES[3];
  switch (C) {
    case C_GTZERO: l += "0 < "; l += X; l += " < +oo"; break;
    case C_GEZERO: l += "0 <= "; l += X; l += " < +oo"; break;
    case C_PROB: l += "0 <= "; l += X; l += " <= 1"; break;
    case C_CORR: l += "-1 <= "; l += X; l += " <= 1"; break;
    case C_GEONE: l += "1 <= "; l += X; l += " < +oo"; break;
    // A hazard constraint sets no bound of its own, so it is worded like an unconstrained value.
    case C_HAZ:
    case C_NONE: l += "-oo < "; l += X; l += " < +oo"; break;
    case C_SP1A: l += X; l += " >= a"; break;
    case C_SP1B: l += "a >= "; l += X; break;
    case C_SP2: l += "0 <= "; l += X; l += " <= a"; break;
    case C_SP3: l += "ta < "; l += X; l += " < tw"; break;
    case C_SP4: l += X; l += " >= "; l += p1; l += " + "; l += p2; break;
    // The bounds are worded with the names in the row: for X "t" and the names "a" and "b" this
    // gives "a <= t <= a + b".
    case C_SP5A: l += p1; l += " <= "; l += X; l += " <= "; l += p1; l += " + "; l += p2; break;
    case C_SP6: l += X; l += " >= "; l += p1; l += " + 4*"; l += p2; break;
    case C_SP7: l += "-pi < ("; l += X; l += "-"; l += p1; l += ")/"; l += p2; l += " < pi"; break;
    case C_SP8: l += p1; l += " - "; l += p2; l += " <= "; l += X; l += " <= "; l += p1; l += " + "; l += p2; break;
    // This rule relates the second and third parameters to each other, so X appears only in the
    // prefix of the line.
    case C_SP9: l += "1 <= "; l += p2; l += " <= "; l += p3; break;
    // The letters here are fixed text, so renaming the parameters in the row does not change this
    // line.
    case C_SP10: l += "max(0, m-n+n*p) <= t <= min(m, n*p)"; break;
    case C_SP11: l += "0 < "; l += X; l += " < 2*pi"; break;
    default: l += "Unknown constraints on "; l += X; break;  // C_SP12 .. C_SP16
  }
  stdout_line(l.view());
}

// Handles 4 or 8 time variables; with any other count it returns before the range, so nothing at
// all is printed.
void PRINTTIMEINFO(DF_TYPES DF, uint8_t NTIME, bool DISC) {
  const DF_INFO_REC& r = DF_INFO[DF];
  const char* kind = DISC ? "discrete" : "continuous";
  if (NTIME == 4) {
    stdout_write("4 ");
    stdout_write(kind);
    stdout_line(" variables: t(open), t(close), t(left trunc), t(right trunc)");
    stdout_line("Exact failure when t(open)=t(close)");
  } else if (NTIME == 8) {
    stdout_write("8 ");
    stdout_write(kind);
    stdout_line(" variables: tx(open),   ty(open),   tx(close),  ty(close)");
    stdout_line("                        tx(ltrunc), ty(ltrunc), tx(rtrunc), ty(rtrunc)");
  } else {
    return;
  }
  // Leaves the line open, because PRINT_CONSTRAINT adds the constraint and ends the line.
  stdout_write("Range: ");
  PRINT_CONSTRAINT(r.P_NAME, r.T_CNS, "t", PC_VARIABLE);
}

// DF indexes DF_INFO directly with no range check, so the caller must pass a type that has a row.
void PRINT_PDF_INFO(DF_TYPES DF) {
  const DF_INFO_REC& r = DF_INFO[DF];
  stdout_line();
  stdout_write(r.NAME);
  stdout_line(" Distribution");
  PRINTTIMEINFO(DF, r.N_TIME, r.IS_DISC);
  if (r.N == 0) {
    stdout_line("No intrinsic parameters");
  } else if (r.N == 1) {
    stdout_line("1 intrinsic parameter:");
  } else {
    stdout_write(INT2STR(r.N, 1));
    stdout_line(" intrinsic parameters:");
  }
  // Names, constraints and classes are parallel arrays counted from 1, hence the inclusive bound.
  // With N = 2 the slots 1 and 2 are printed; with N = 0 the loop does nothing.
  for (int j = 1; j <= r.N; ++j) PRINT_CONSTRAINT(r.P_NAME, r.P_CNS[j], r.P_NAME[j], r.P_CLASS[j]);
  PRINT_PDF_FORMULAS(DF);
  stdout_line(r.HASHAZ ? "Covariate effects may be modeled on the hazard"
                     : "Covariates effects cannot be modeled on the hazard");
  stdout_line();
}

// ---------------------------------------------------------------- notes

void GAMMANOTE() { stdout_line("   gamma(x) is the gamma function"); }
void PHINOTE() { stdout_line("   Phi(x) is the standard cumulative normal function"); }
// Differs from PHINOTE only by the case of the letter: Phi is the cumulative function, phi the
// density.
void PHINOTE2() { stdout_line("   phi(x) is the standard normal probability density function"); }
void ZNOTE() { stdout_line("   where z = (t - a)/b"); }
void ZPRIMENOTE() { stdout_line("   where z = (-t - a)/b"); }
void DIGAMMANOTE() { stdout_line("   psi(x) is the digamma function"); }
void TRIGAMMANOTE() { stdout_line("   psi'(x) is the trigamma function"); }
void IGAMMANOTE() { stdout_line("   igamma(x,y) is the incomplete gamma function"); }
void IBETANOTE() { stdout_line("   ibeta(x,y) is the incomplete beta function"); }
void BETANOTE() { stdout_line("   BetaF(x,y) is the beta function"); }

// The name comes from the TEXT of the table entry, so one note serves whichever parameter is
// rounded.
void INTNOTE(PNAME_STR name) {
  stdout_write("   ");
  stdout_write(name);
  stdout_line(" is rounded to an integer");
}

void SILEREXTRAINFO() {
  stdout_line("This is the Siler model of mortality");
  stdout_line("a1 = constant hazard for young failures");
  stdout_line("b1 = age-dependent hazard for young failures");
  stdout_line("a2 = constant hazard for young failures");
  stdout_line("a3 = constant hazard for senescent failures");
  stdout_line("b3 = age-dependent hazard for senescent failures");
}

// The table ends at an entry that is both NOTE_TEXT and without text. A note entry may therefore
// leave TEXT null without stopping the walk, but a table lacking the end entry would be read past
// its end.
void PRINT_PDF_FORMULAS(DF_TYPES DF) {
  const FORMULA_BLOCK* b = PDF_FORMULAS(DF);
  // A type without a formula block prints nothing here, and PRINT_PDF_INFO goes on with its
  // covariate line.
  if (b == nullptr) return;
  for (const FORMULA_LINE* l = b->LINES; l->NOTE != NOTE_TEXT || l->TEXT; ++l) {
    // There is no default case, so a new note kind prints nothing until it gets a case here.
    switch (l->NOTE) {
      case NOTE_TEXT: stdout_line(l->TEXT); break;
      case NOTE_GAMMA: GAMMANOTE(); break;
      case NOTE_PHI: PHINOTE(); break;
      case NOTE_PHI2: PHINOTE2(); break;
      case NOTE_Z: ZNOTE(); break;
      case NOTE_ZPRIME: ZPRIMENOTE(); break;
      case NOTE_DIGAMMA: DIGAMMANOTE(); break;
      case NOTE_TRIGAMMA: TRIGAMMANOTE(); break;
      case NOTE_IGAMMA: IGAMMANOTE(); break;
      case NOTE_IBETA: IBETANOTE(); break;
      case NOTE_BETA: BETANOTE(); break;
      case NOTE_INT: INTNOTE(l->TEXT); break;
      case NOTE_SILER: SILEREXTRAINFO(); break;
    }
  }
}
