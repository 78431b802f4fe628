// The solver inspector: the console dialogue that a key press opens while a
// long search runs (the optimisers, the variance and confidence-limit
// searches, the quantile search and FINDZERO). The user looks at a symbol,
// changes one of its values, searches symbols by name, resumes, resumes for
// one step, or ends the program. Everything is on the console: keys through
// ZAVGETCHAR, lines through READALINE, text on standard output.
#include "interp/inspector.h"

#include <cctype>
#include <cstdint>
#include <ctime>

#include "interp/estimation.h"
#include "platform/hardware.h"
#include "front/model.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "interp/stments.h"
#include "interp/output.h"
#include "numeric/mathlib.h"
#include "platform/mstring.h"
#include "numeric/strlib.h"
#include "platform/zavend.h"

namespace {

SYM_PTR DEBSY = nullptr;     // the symbol picked, kept between calls
TABLE_PTR DEBTAB = nullptr;  // the table that was current when it was picked

// LINE with each character of TOHILIGHT written as "(" + the character + ")".
void DISPLAY(std::string_view LINE, std::string_view TOHILIGHT, bool NEWLINE) {
  for (char c : LINE) {
    if (TOHILIGHT.find(c) != std::string_view::npos) {
      char mark[3] = {'(', c, ')'};
      console_write(std::string_view(mark, 3));
    } else {
      console_write(std::string_view(&c, 1));
    }
  }
  if (NEWLINE) console_line();
  TF_FLUSH(OUTPUT);
}

void BOTTOM(std::string_view LINE) {
  console_write(LINE);
  TF_FLUSH(OUTPUT);
}

void WRITEMENU() { DISPLAY("eXit Resume One_step Pick_sym Change_sym Search_syms Help", "CHOPRSX", false); }

MSTRING read_line() {
  MSTRING s;
  READALINE(s);
  return s;
}

// Asks for a symbol name: nil for an empty answer or a name that is not visible.
SYM_PTR GETSYM() {
  console_line();
  BOTTOM("Symbol: ");
  MSTRING name = read_line();
  if (name.empty()) return nullptr;
  return FIND_SYM_P(name.view());
}

void help_menu() {
  DISPLAY("Menu:", "", true);
  DISPLAY("  EXit zav", "X", true);
  DISPLAY("  Resume solving", "R", true);
  DISPLAY("  Resume solving for One step", "O", true);
  DISPLAY("  Pick a symbol", "P", true);
  DISPLAY("  Change the value of", "C", false);
  if (DEBSY == nullptr) {
    DISPLAY(" a symbol", "", true);
  } else {
    DISPLAY(MSTRING(" ") + SYMNAME(DEBSY), "", true);
  }
  DISPLAY("  Search for symbols by name", "S", true);
}

// Reads T as a number: false when it is no literal at all.
bool read_number(const MSTRING& t, int32_t& n, double& x, SCOMPLEX& c, NUM_TYPE& kind) {
  bool ok = false;
  VALNUM(t, n, x, c, kind, ok);
  return ok;
}

// Stores T into element i of s by its type; false when the change fails.
bool store_value(SYM_PTR s, POSINT i, const MSTRING& t) {
  int32_t n = 0;
  double x = 0.0;
  SCOMPLEX c = CDEF(0.0, 0.0);
  NUM_TYPE kind = IS_INT;
  switch (s->STYPE) {
    case S_CHAR:
      if (t.empty()) return false;
      PUT_C_VALUE(s, i, t[0]);
      return true;
    case S_POINTER:
      PUT_P_VALUE(s, i, FIND_SYM_P(t.view()));
      return true;
    case S_BOOL:
      if (TEXTMATCH(t, MSTRING("TRUE"))) {
        PUT_B_VALUE(s, i, true);
        return true;
      }
      if (TEXTMATCH(t, MSTRING("FALSE"))) {
        PUT_B_VALUE(s, i, false);
        return true;
      }
      return false;
    case S_INTEGER:
      if (!read_number(t, n, x, c, kind)) return false;
      if (kind == IS_INT) PUT_I_VALUE(s, i, n);  // another number: unchanged, quietly
      return true;
    case S_REAL_:
      if (!read_number(t, n, x, c, kind)) return false;
      PUT_R_VALUE(s, i, kind == IS_INT ? double(n) : kind == IS_REAL ? x : RE(c));
      return true;
    case S_COMPLEX:
      if (!read_number(t, n, x, c, kind)) return false;
      PUT_CX_VALUE(s, i, kind == IS_INT ? CDEF(double(n), 0.0) : kind == IS_REAL ? CDEF(x, 0.0) : c);
      return true;
    case S_STRING: {
      STRING_TYPE v{0, nullptr};
      MKSSTRING(t.view(), v);
      PUT_S_VALUE(s, i, v);
      return true;
    }
    default:
      return false;
  }
}

// The "C" key: change one element of the picked symbol (or of one asked for).
bool change_value() {
  SYM_PTR s = DEBSY != nullptr ? DEBSY : GETSYM();
  if (s == nullptr) return false;
  POSINT i = 1;
  if (s->SIZE > 1) {
    console_line();
    BOTTOM(MSTRING("Index (1 to ") + INT2STR(s->SIZE, 1) + "): ");
    int32_t n = 0;
    double x = 0.0;
    SCOMPLEX c = CDEF(0.0, 0.0);
    NUM_TYPE kind = IS_INT;
    if (!read_number(read_line(), n, x, c, kind) || kind != IS_INT || n < 1 || n > s->SIZE) return false;
    i = n;
  }
  console_line();
  BOTTOM("New value: ");
  // The value may be one the rows read (a data value): the evaluations the
  // run remembers no longer hold.
  lik_memo_forget();
  data_written(s);
  return store_value(s, i, read_line());
}

// While a model is solved its own table is the scope the user means (its
// parameters and result symbols, then the enclosing tables); the parser's
// current table is put back when the dialogue returns.
struct dialogue_scope {
  TABLE_PTR saved = TABLE;
  dialogue_scope() {
    if (CURM != nullptr && CURM->TABLE != nullptr) TABLE = CURM->TABLE;
  }
  ~dialogue_scope() { TABLE = saved; }
};

}  // namespace

bool key_poll() {
  constexpr int64_t KEY_POLL_NS = 4'000'000;
  static int64_t next_ns = 0;
  if (!USERDEBUG) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    int64_t now = int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    if (now < next_ns) return false;
    next_ns = now + KEY_POLL_NS;
  }
  USERDEBUG = IS_KEYPRESSED();
  return USERDEBUG;
}

void INSPECTOR(std::string_view MSG) {
  dialogue_scope scope;
  if (TABLE != DEBTAB) {
    DEBSY = nullptr;
    DEBTAB = TABLE;
  }
  console_line(MSG);
  for (;;) {
    USERDEBUG = false;
    if (DEBSY != nullptr) {
      DUMP_SYM(DEBSY, false);
      console_line();
    }
    WRITEMENU();
    char key = char(std::toupper(static_cast<unsigned char>(ZAVGETCHAR())));
    // The keys have run out (the terminal or the input is gone): no answer
    // can come, so the dialogue ends the program as an error does.
    if (key == TF_EOF_CHAR) {
      console_line();
      console_line("End of input: no key for the inspector");
      TF_FLUSH(OUTPUT);
      ZAV_END(ZAV_ERROR_STATUS);
    }
    console_write(std::string_view(&key, 1));
    TF_FLUSH(OUTPUT);
    switch (key) {
      case 'X':
        ZAV_END(0);
      case 'R':
        console_line();
        return;
      case 'O':
        console_line();
        USERDEBUG = true;
        return;
      case 'P':
        DEBSY = GETSYM();
        break;
      case 'C':
        if (!change_value()) console_line("Assignment failed");
        break;
      case 'S': {
        console_line();
        BOTTOM("Text to search symbols on: ");
        MSTRING pattern = read_line();
        bool stop = false;
        if (!pattern.empty()) DUMP_SYM_TABLE_SEARCH(pattern.view(), TABLE, stop);
        break;
      }
      case 'H':
      case '?':
        console_line();
        help_menu();
        break;
      default:
        console_line("huh?");
        break;
    }
  }
}
