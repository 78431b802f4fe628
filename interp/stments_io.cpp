// The language's text output and input: DO_WRITE for WRITE, WRITELN, PRINT,
// PRINTLN, WRITEPLOT and WRITEPLOTLN, DO_READ for READ and READLN with the
// tokenizer GET_READ_TOKEN and the end-of-file guard TESTREADEOF. Called by
// EXECUTE_CALLIPROC with the default file of the procedure. The settings
// WRITEDELIMITER, READDELIMITERS and the four number formats are read when
// each call runs.
#include <cstdint>
#include <string_view>

#include "front/init_zav.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "interp/errors.h"
#include "interp/files.h"
#include "interp/funct.h"
#include "interp/stments.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

namespace {

std::string_view setting_text(const STRING_TYPE& s) {
  return s.LEN > 0 && s.S ? std::string_view(s.S, size_t(s.LEN)) : std::string_view("", 0);
}

// A set of delimiter characters, one bit per byte value.
struct char_set {
  uint64_t w[4] = {0, 0, 0, 0};
  explicit char_set(std::string_view s) {
    for (unsigned char c : s) w[c >> 6] |= uint64_t(1) << (c & 63);
  }
  bool has(char ch) const {
    unsigned char c = static_cast<unsigned char>(ch);
    return (w[c >> 6] >> (c & 63)) & 1;
  }
};

MSTRING token_read(TEXT_FILE& f, const char_set& delims) {
  // Skip delimiters; the line-end characters count as ordinary characters.
  char c;
  do {
    TESTREADEOF(f);
    c = TF_READ_CHAR(f);
  } while (delims.has(c));
  MSTRING token(c);
  int count = 1;
  while (!TF_EOLN(f)) {
    TESTREADEOF(f);
    c = TF_READ_CHAR(f);
    count++;
    if (delims.has(c)) break;
    if (count < 256) token += c;  // the rest of a longer token is read and dropped
  }
  return token;
}

MSTRING quoted(const MSTRING& token) { return MSTRING("\"") + token + "\""; }

}  // namespace

void DO_WRITE(FILE_PTR F, FUNC_PTR CALL, bool LINEEND) {
  MSTRING sep(setting_text(WRITEDELIMITER));
  FILE_PTR cur = F;
  uint16_t n = CALL ? CALL->NARGS : 0;
  for (uint16_t i = 1; i <= n; i++) {
    FUNC_PTR a = CALL->ARG[i].F;
    // A whole array has no value of its own (the evaluators give none); the
    // parser lets it through as an argument, so it is refused here by name.
    if (a->FUNC == P_ARRAY) run_error(MSTRING("Can't write a whole array: ") + SYMNAME(a->V));
    MSTRING text;
    switch (a->FTYPE) {
      case S_CHAR: text = MSTRING(CFUNC(a)); break;
      case S_BOOL: text = BOOLTOSTR(BFUNC(a)); break;
      case S_INTEGER: text = INT2STR(IFUNC(a), 1); break;
      case S_REAL_: text = REALSTRING(RFUNC(a), REALWIDTH, REALDECIMALS); break;
      case S_COMPLEX:
        text = CXSTRING(CXFUNC(a), uint8_t(COMPLEXWIDTH), uint8_t(COMPLEXDECIMALS));
        break;
      case S_STRING: text = SFUNC(a); break;
      case S_FILE: cur = FFUNC(a); continue;
      default: continue;
    }
    text += sep;
    WRITE_FILE(*cur, text);
  }
  if (LINEEND) WRITELN_FILE(*cur, "");
}

void TESTREADEOF(TEXT_FILE& F) {
  if (TF_EOF(F)) data_error("Unexpected end of file in READ/READLN statement");
}

MSTRING GET_READ_TOKEN(TEXT_FILE& F, const MSTRING& DELIMS) {
  return token_read(F, char_set(DELIMS.view()));
}

void DO_READ(FILE_PTR F, FUNC_PTR CALL, bool LINEEND) {
  char_set delims(setting_text(READDELIMITERS));
  FILE_PTR cur = F;
  uint16_t n = CALL ? CALL->NARGS : 0;
  for (uint16_t i = 1; i <= n; i++) {
    FUNC_PTR a = CALL->ARG[i].F;
    if (a->FUNC != P_IDENT)
      data_error(MSTRING("Argument to READ/READLN was not a variable, it was ") +
                 (a->FUNC < P_END ? PART_INFO[a->FUNC] : ""));
    SYM_PTR v = a->V;
    if (MATCH_SPECIAL(v, SP_CONST)) data_error("Argument to READ/READLN was a constant");
    POSINT idx = GET_IDX(a);
    data_written(v);
    switch (a->FTYPE) {
      // One character, delimiters and line ends included, without an
      // end-of-file test: at the end it stores TF_EOF_CHAR (code 26).
      case S_CHAR: PUT_C_VALUE(v, idx, TF_READ_CHAR(*cur)); break;
      case S_BOOL: data_error("Cannot READ/READLN BOOLEAN variables");
      case S_INTEGER:
      case S_REAL_:
      case S_COMPLEX: {
        MSTRING tok = token_read(*cur, delims);
        int32_t ni = 0;
        double x = 0;
        SCOMPLEX c{};
        NUM_TYPE kind = IS_INT;
        bool ok = false;
        VALNUM(tok, ni, x, c, kind, ok);
        if (a->FTYPE == S_INTEGER) {
          if (!ok || kind != IS_INT) data_error(MSTRING("Bad INTEGER format: ") + quoted(tok));
          PUT_I_VALUE(v, idx, ni);
        } else if (a->FTYPE == S_REAL_) {
          if (!ok || kind == IS_COMPLEX) data_error(MSTRING("Bad REAL number format: ") + quoted(tok));
          put_r_data(v, idx, kind == IS_INT ? double(ni) : x);
        } else {
          if (!ok) data_error(MSTRING("Bad COMPLEX number format: ") + quoted(tok));
          PUT_CX_VALUE(v, idx, kind == IS_COMPLEX ? c : CDEF(kind == IS_INT ? double(ni) : x, 0.0));
        }
        break;
      }
      case S_STRING: {
        MSTRING tok = token_read(*cur, delims);
        STRING_TYPE& e = static_cast<STRING_TYPE*>(GIVE_SYM_PTR(v))[idx - 1];
        FREE_STRING(e);
        PUT_PS_VALUE(v, idx, tok.view());
        break;
      }
      case S_FILE: cur = FFUNC(a); break;
      default: break;
    }
  }
  if (LINEEND) TF_READLN(*cur);
}
