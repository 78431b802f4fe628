// symbolt, values: binding storage, string elements, the settings by name,
// shared storage, DUP_ENTRY and the symbol dumps (see symbolt.h). The
// element family itself is inline in the header.
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "front/symbolt.h"
#include "platform/console.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"

namespace {

// Puts values into symbols and reads them back by element or by name, and writes symbols out as
// text. A symbol's storage hangs either on its own TP or in a slot of its table's record array.
// ASSIGN_PTR sets that link, and most reads and writes here reach the storage through
// GIVE_SYM_PTR. Settings live in the root table of the chain that starts at the global TABLE, and
// their setters make a missing name before storing element 1. The dumps move the global DATA_IDX
// while they print and put it back at the end.
STRING_TYPE& string_elem(SYM_PTR s, POSINT i) {
  return static_cast<STRING_TYPE*>(GIVE_SYM_PTR(s))[i - 1];
}

// The by-name lookup writes the trace line of the temporary name it makes.
SYM_PTR find_setting(std::string_view n) {
  if (DEBUG_S && !n.empty()) {
    stdout_write(MSTRING("String ") + n + " made.");
    stdout_write("\n");
  }
  return find_in_table(n, root_table(TABLE));
}

// The settings' symbol, found or made in the root table of the current chain.
SYM_PTR setting_make(std::string_view n, SYM_TYPE t, SPECIAL_TYPE spcl) {
  // A symbol that already exists comes back unchanged, with t and spcl ignored, so its type may
  // differ from the one asked for. The setters must therefore look at STYPE before they store.
  TABLE_PTR root = root_table(TABLE);
  if (SYM_PTR s = find_setting(n)) return s;
  // DIMENSIONP takes no table argument, so the root is made current for the call. Without the
  // restore, the caller would go on working in the root table.
  TABLE_PTR saved = TABLE;
  TABLE = root;
  SYM_PTR s = DIMENSIONP(n, t, nullptr, spcl | SPSET(SP_STATIC));
  TABLE = saved;
  return s;
}

MSTRING wrong_type(std::string_view what, std::string_view n, SYM_PTR s) {
  return MSTRING("Wrong type: can't assign ") + what + " to " + n + " (" + SYMTYPESTR(s) + ")";
}

// DUP_ENTRY also compares these codes with <, so their order in SYM_TYPE must stay integer, real,
// complex.
bool is_number(SYM_TYPE t) { return t == S_INTEGER || t == S_REAL_ || t == S_COMPLEX; }

}  // namespace

// ---------------------------------------------------------------- binding

void ASSIGN_PTR(SYM_PTR s, void* p) {
  // A static symbol holds its storage in TP itself. In any other symbol TP is the owning table,
  // and IDX picks the slot in that table's ARR.
  if (s->SPCL & SPSET(SP_STATIC)) {
    s->TP = p;
    return;
  }
  TABLE_PTR t = static_cast<TABLE_PTR>(s->TP);
  assert(t->ARR == nullptr || (s->IDX >= 1 && record_count_intact(t->ARR)));
  // Slot 0 of ARR holds the record count, cast to a pointer. With a count of 5, IDX 5 is accepted
  // and IDX 6 is an error, as is a table with no ARR. The store below relies on FATALERROR not
  // returning.
  if (t->ARR == nullptr || s->IDX > reinterpret_cast<uintptr_t>(t->ARR[0]))
    FATALERROR(E_SYMBOL, MSTRING("Variable ") + SYMNAME(s) + " is not defined here");
  t->ARR[s->IDX] = p;
}

// Nil means either that the name is unknown or that its symbol has no storage bound.
void* GET_POINTER(std::string_view name) {
  SYM_PTR s = FIND_SYM_P(name);
  return s ? GIVE_SYM_PTR(s) : nullptr;
}

// ---------------------------------------------------------------- strings

void PUT_PS_VALUE(SYM_PTR s, POSINT i, std::string_view text) {
  // Text is cut at 255 characters: 300 characters store the first 255, while shorter text is kept
  // whole.
  MKSSTRING(text.substr(0, 255), string_elem(s, i));
}

// Hands out a malloc'ed copy that the caller owns, without a closing NUL. The old contents of
// out_s are overwritten and not released, so it must own nothing on entry. The index passes
// through data_elem, whereas PUT_PS_VALUE uses i as given.
void GET_S_VALUE(SYM_PTR s, POSINT i, STRING_TYPE& out_s) {
  const STRING_TYPE& e = string_elem(s, data_elem(s, i));
  out_s.LEN = e.LEN;
  out_s.S = nullptr;
  if (e.LEN > 0 && e.S) {
    out_s.S = static_cast<char*>(std::malloc(size_t(e.LEN)));
    if (out_s.S == nullptr) std::abort();
    std::memcpy(out_s.S, e.S, size_t(e.LEN));
  } else {
    // An element with no characters or a nil S always yields LEN 0 with a nil S, so the two fields
    // agree.
    out_s.LEN = 0;
  }
}

MSTRING GET_PS_VALUE(SYM_PTR s, POSINT i) { return MSTRING(get_s_view(s, i)); }

// ---------------------------------------------------------------- settings

void SET_INTERNAL_I(std::string_view n, int32_t v, SPECIAL_TYPE spcl) {
  SYM_PTR s = setting_make(n, S_INTEGER, spcl);
  // An integer may widen into an existing setting: 3 is stored as 3.0 in a real one and as 3+0i in
  // a complex one.
  switch (s->STYPE) {
    case S_INTEGER: PUT_I_VALUE(s, 1, v); break;
    case S_REAL_: PUT_R_VALUE(s, 1, double(v)); break;
    case S_COMPLEX: PUT_CX_VALUE(s, 1, CDEF(double(v), 0.0)); break;
    default: FATALERROR(E_SYMBOL, wrong_type(INT2STR(v, 1) + " (INTEGER)", n, s));
  }
}

// Unlike SET_INTERNAL_I this does not convert: 2.5 sent to an existing integer or complex setting
// ends in the error.
void SET_INTERNAL_R(std::string_view n, double v, SPECIAL_TYPE spcl) {
  SYM_PTR s = setting_make(n, S_REAL_, spcl);
  if (s->STYPE != S_REAL_) FATALERROR(E_SYMBOL, wrong_type(REALSTRING(v, 10, 4) + " (REAL)", n, s));
  PUT_R_VALUE(s, 1, v);
}

void SET_INTERNAL_B(std::string_view n, bool v, SPECIAL_TYPE spcl) {
  SYM_PTR s = setting_make(n, S_BOOL, spcl);
  if (s->STYPE != S_BOOL) FATALERROR(E_SYMBOL, wrong_type(" BOOLEAN", n, s));
  PUT_B_VALUE(s, 1, v);
}

void SET_INTERNAL_S(std::string_view n, std::string_view v, SPECIAL_TYPE spcl) {
  SYM_PTR s = setting_make(n, S_STRING, spcl);
  if (s->STYPE != S_STRING)
    FATALERROR(E_SYMBOL, wrong_type(MSTRING("STRING \"") + v + "\"", n, s));
  // The old text is released before the new one is stored, so v must not be a view of this
  // setting's own text.
  FREE_STRING(string_elem(s, 1));
  PUT_PS_VALUE(s, 1, v);
}

SYM_PTR setting_sym(std::string_view n) { return find_setting(n); }

// A name that is not there reads as 0, false or the empty text instead of
// following a nil symbol.
int32_t GET_INTERNAL_I(std::string_view n) {
  SYM_PTR s = setting_sym(n);
  return s ? GET_I_VALUE(s, 1) : 0;
}
double GET_INTERNAL_R(std::string_view n) {
  SYM_PTR s = setting_sym(n);
  return s ? GET_R_VALUE(s, 1) : 0.0;
}
bool GET_INTERNAL_B(std::string_view n) {
  SYM_PTR s = setting_sym(n);
  return s ? GET_B_VALUE(s, 1) : false;
}
MSTRING GET_INTERNAL_S(std::string_view n) {
  SYM_PTR s = setting_sym(n);
  return s ? GET_PS_VALUE(s, 1) : MSTRING();
}

// ---------------------------------------------------------------- shared storage

namespace {
// Binds a symbol to memory that the caller keeps, so the variable and the symbol show the same
// value. That memory must stay valid for as long as the symbol is used.
SYM_PTR equiv(std::string_view n, SYM_TYPE t, void* storage, SPECIAL_TYPE spcl) {
  SYM_PTR s = DIMENSIONP(n, t, nullptr, spcl);
  // The chunk from DIMENSIONP is given back before TP is redirected, or nothing would point to it
  // any more.
  s->TP = FREECHUNK(s->TP, s->SIZE, t);
  s->TP = storage;
  return s;
}
}  // namespace

void EQUIV_INTERNAL_I(std::string_view n, int32_t& v, SPECIAL_TYPE spcl) {
  equiv(n, S_INTEGER, &v, spcl);
}
void EQUIV_INTERNAL_R(std::string_view n, double& v, SPECIAL_TYPE spcl) {
  equiv(n, S_REAL_, &v, spcl);
}
void EQUIV_INTERNAL_B(std::string_view n, bool& v, SPECIAL_TYPE spcl) {
  equiv(n, S_BOOL, &v, spcl);
}
void EQUIV_INTERNAL_S(std::string_view n, STRING_TYPE& v, SPECIAL_TYPE spcl) {
  equiv(n, S_STRING, &v, spcl);
}
void EQUIV_INTERNAL_F(std::string_view n, void* file_record, SPECIAL_TYPE spcl) {
  equiv(n, S_FILE, file_record, spcl);
}

// The new name shares memory with src from element i on: i = 3 binds it two doubles past the
// start. The elements of src must be doubles.
SYM_PTR EQUIV_REAL(std::string_view n, SYM_PTR src, POSINT i) {
  return equiv(n, S_REAL_, static_cast<double*>(GIVE_SYM_PTR(src)) + (i - 1), SP_NONE);
}

void DUP_ENTRY(std::string_view from, std::string_view to, SPECIAL_TYPE spcl) {
  SYM_PTR src = FIND_SYM_P(from);
  if (src == nullptr)
    FATALERROR(E_SYMBOL, MSTRING("Error trying to copy undefined symbol \"") + from + "\" to \"" +
                             to + "\"");
  SYM_PTR dst = FIND_SYM_P(to);
  // A new target takes the source's type, so the mismatch branch below concerns only targets that
  // existed before. Just element 1 is copied.
  if (dst == nullptr) dst = DIMENSIONP(to, src->STYPE, nullptr, spcl);
  SYM_TYPE st = src->STYPE, dt = dst->STYPE;
  if (st != dt) {
    // Copying by the source's type into storage of another type would write
    // the wrong width: only widening number copies are made.
    if (is_number(st) && is_number(dt) && st < dt) {
      // As st < dt, the target is real only when the source is an integer; otherwise it is
      // complex.
      if (dt == S_REAL_)
        PUT_R_VALUE(dst, 1, GET_R_VALUE(src, 1));
      else
        PUT_CX_VALUE(dst, 1, GET_CX_VALUE(src, 1));
      return;
    }
    FATALERROR(E_SYMBOL, MSTRING("Error trying to copy ") + from + " (" + SYMTYPESTR(src) +
                             ") to " + to + " (" + SYMTYPESTR(dst) + ")");
  }
  switch (st) {
    case S_CHAR: PUT_C_VALUE(dst, 1, GET_C_VALUE(src, 1)); break;
    case S_POINTER: PUT_P_VALUE(dst, 1, GET_P_VALUE(src, 1)); break;
    case S_BOOL: PUT_B_VALUE(dst, 1, GET_B_VALUE(src, 1)); break;
    case S_INTEGER: PUT_I_VALUE(dst, 1, GET_I_VALUE(src, 1)); break;
    case S_REAL_: PUT_R_VALUE(dst, 1, GET_R_VALUE(src, 1)); break;
    case S_COMPLEX: PUT_CX_VALUE(dst, 1, GET_CX_VALUE(src, 1)); break;
    // GET_S_VALUE makes a fresh copy, so the target is not handed the source's own character
    // pointer.
    case S_STRING: {
      STRING_TYPE copy;
      GET_S_VALUE(src, 1, copy);
      PUT_S_VALUE(dst, 1, copy);
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------- printing

void DUMP_SYM(SYM_PTR s, bool brief) {
  if (s == nullptr) {
    stdout_write("NIL");
    return;
  }
  // The element getters may choose a data variable's element by DATA_IDX, so the loop sets it to
  // the element being printed. The caller's value has to survive the dump.
  int32_t saved = DATA_IDX;
  MSTRING h = SYMNAME(s);
  h += "{";
  h += SYMTYPESTR(s);
  if (MATCH_SPECIAL(s, SP_CONST)) h += " Const";
  if (MATCH_SPECIAL(s, SP_ISDATA)) h += " Data";
  if (MATCH_SPECIAL(s, SP_STATIC)) h += " Static";
  if (s->SUBDEF) h += MSTRING(", Dims:") + DECIMAL_STR(s->SUBDEF->NDIMS);
  if (s->SIZE > 1) h += MSTRING("[1..") + DECIMAL_STR(s->SIZE) + "]";
  h += "}";
  stdout_write(h);
  if (brief) return;
  if (s->SIZE > 1) stdout_write("\n");
  for (POSINT i = 1; i <= s->SIZE; ++i) {
    DATA_IDX = i;
    MSTRING line(" ");
    if (s->SIZE > 1) line += MSTRING("[") + DECIMAL_STR(i) + "]";
    line += "= ";
    stdout_write(line);
    // Tested before the getters run, since they would read through the nil storage.
    if (GIVE_SYM_PTR(s) == nullptr) {
      stdout_write("nil");
    } else {
      switch (s->STYPE) {
        case S_CHAR: {
          char c = GET_C_VALUE(s, i);
          stdout_write(std::string_view(&c, 1));
          break;
        }
        case S_BOOL: stdout_write(GET_B_VALUE(s, i) ? "TRUE" : "FALSE"); break;
        case S_POINTER:
          stdout_write(" PTR->");
          // The brief form prints only the target's heading, so pointers that form a ring cannot
          // recurse without end.
          DUMP_SYM(GET_P_VALUE(s, i), true);
          break;
        case S_INTEGER: stdout_write(DECIMAL_STR(GET_I_VALUE(s, i))); break;
        case S_REAL_:
          // A data variable's elements as they are: its observations, then
          // the statistics behind them (which no read by DATA_IDX reaches).
          stdout_write(REALSTRING(MATCH_SPECIAL(s, SP_ISDATA) ? static_cast<const double*>(GIVE_SYM_PTR(s))[i - 1]
                                                               : GET_R_VALUE(s, i),
                                  13, 4));
          break;
        case S_COMPLEX: {
          SCOMPLEX z = GET_CX_VALUE(s, i);
          stdout_write(REALSTRING(z.R, 9, 2) + "+" + REALSTRING(z.I, 9, 2) + "i");
          break;
        }
        case S_STRING: stdout_write(GET_PS_VALUE(s, i)); break;
        case S_FILE: stdout_write("File"); break;
        case S_FUNC: stdout_write("user-defined function"); break;
        case S_PROC: stdout_write("user-defined procedure"); break;
        default: break;
      }
    }
    stdout_write("\n");
  }
  DATA_IDX = saved;
  stdout_flush();
}

// Walks t and the tables after it. An empty pattern also writes a heading for each table. Because
// stop is a reference tested before each symbol, setting it during the dump ends the listing at
// the next one.
void DUMP_SYM_TABLE_SEARCH(std::string_view pattern, TABLE_PTR t, bool& stop) {
  MSTRING p = pattern.empty() ? MSTRING() : TOUPPER(MSTRING(pattern));
  for (; t; t = t->NEXT) {
    if (p.empty()) stdout_write("-------- BEGIN TABLE ------------\n");
    for (int h = 1; h < HASH_CHAINS; ++h) {
      assert(chain_in_order(t, h));
      for (SYM_PTR s = t->SYM[h]; s; s = s->NEXT) {
        if (stop) return;
        if (MATCH_STRING(p, SYMNAME(s), true)) DUMP_SYM(s, false);
      }
    }
  }
}
