// symbolt: every name of the modelling language. Symbol tables (one per
// scope, chained outwards), static storage and activation-record slots,
// declarations, the element access family, the by-name settings primitives,
// symbol dumps, and the one fatal-error reporter FATALERROR.
//
// Called by the whole front end (scanner keyword tables, parser
// declarations), by the interpreter and likelihood code (every read and
// write of a variable goes through GET_*/PUT_*), and by the help.
//
// Conventions:
// - Arrays indexed from 1 keep an element 0 of their own: unused in SUBDEF
//   LOW/HI, SIZEPROTO and FUNC_REC ARG; in a record (ARR) it holds the slot
//   count.
// - The chains of a table keep the hash and the newest-first order that
//   listings show; beside them every table keeps an open-addressing index,
//   so a lookup never walks a chain.
// - GET_*/PUT_* are inline: they run per data row and per evaluation.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "numeric/mathlib.h"  // SCOMPLEX, CDEF
#include "platform/mstring.h"

// ---------------------------------------------------------------- types

using POSINT = int32_t;  // 0..2147483647

enum SYM_TYPES : uint8_t {
  S_UNDEF = 0,
  S_CHAR = 1,
  S_POINTER = 2,
  S_BOOL = 3,
  S_INTEGER = 4,
  S_REAL_ = 5,
  S_COMPLEX = 6,
  S_STRING = 7,
  S_PROC = 8,
  S_FUNC = 9,
  S_FILE = 10,
  S_END = 11
};
using SYM_TYPE = SYM_TYPES;

// Byte size of one element of each type, S_UNDEF..S_FILE; filled by
// INIT_GLOBAL_TABLE. A type of size 0 gets no storage.
extern int32_t SYM_SIZE[S_FILE + 1];
// Printable type names, S_UNDEF..S_FILE.
extern const char* const SYM_TYPE_STR[S_FILE + 1];

enum SPECIALS : uint8_t {
  SP_UNDEF = 0,
  SP_CONST = 1,
  SP_STATIC = 2,
  SP_MODELPARAM = 3,
  SP_VARPARAM = 4,
  SP_ISDATA = 5
};
// A set of SPECIALS, one bit per code.
using SPECIAL_TYPE = uint32_t;
constexpr SPECIAL_TYPE SPSET(SPECIALS s) { return SPECIAL_TYPE(1) << s; }
constexpr SPECIAL_TYPE SP_NONE = 0;

// A string value or name on the heap: LEN characters at S, no terminator;
// S is nil when LEN is 0.
struct STRING_TYPE {
  POSINT LEN;
  char* S;
};

// Array bounds. LOW and HI point to NDIMS + 1 entries; entries 1..NDIMS are
// the bounds (entry 0 unused). Make one with new_subdef.
struct SUBDEF_TYPE {
  POSINT NDIMS;
  int32_t* LOW;
  int32_t* HI;
};
using SUBDEF_PTR = SUBDEF_TYPE*;

struct SYM_ENTRY_TYPE;
using SYM_PTR = SYM_ENTRY_TYPE*;
struct TABLE_TYPE;
using TABLE_PTR = TABLE_TYPE*;

struct SYM_ENTRY_TYPE {
  STRING_TYPE SNAME;   // spelled as declared; never renamed once in a table
  SYM_TYPE STYPE;
  SPECIAL_TYPE SPCL;
  POSINT SIZE;         // elements; 0 for a by-reference formal
  SUBDEF_PTR SUBDEF;   // nil for a scalar
  SYM_PTR NEXT;        // next symbol of the same hash chain
  void* TP;            // static: first element; local: owning table;
                       // S_PROC/S_FUNC: the definition record
  uint16_t IDX;        // slot number (local symbols only)
};

struct AR_STACK;
using AR_STACK_PTR = AR_STACK*;
struct AR_STACK {
  void** ARR;
  AR_STACK_PTR PREV_AR;
};

constexpr int HASHRANGE = 19997;  // the hash's final modulus
// Every step of the hash keeps it in 1..35 (the empty name gives 0), so a
// table keeps only the chain heads 0..35; chains 36..HASHRANGE would always
// be empty and listings are the same.
constexpr int HASH_CHAINS = 36;
// A table's symbol records come from blocks of 4, 8, 16, ... records.
constexpr int SYM_BLOCKS = 24;

struct ar_block;     // a recycled activation record (symbolt.cpp)
struct index_entry;  // one entry of a table's name index (symbolt.cpp)

struct TABLE_TYPE {
  int32_t* SIZEPROTO;      // AR_SIZE + 1 entries, slot 1..AR_SIZE byte counts
  uint16_t AR_SIZE;
  void** ARR;              // current record: slots 1..AR_SIZE (entry 0: the count), or nil
  AR_STACK_PTR PREV_AR;    // saved records
  SYM_PTR SYM[HASH_CHAINS];  // chain heads 0..35
  TABLE_PTR NEXT;          // enclosing table, nil for a root table
  // ---- the name index beside the chains, and the slot prototypes (see symbolt.cpp)
  index_entry* index;      // open-addressing index by name, or nil
  uint32_t index_cap;      // a power of two, or 0
  uint32_t index_count;
  uint32_t proto_cap;      // allocated entries of SIZEPROTO and slot_type
  uint8_t* slot_type;      // the type of each slot's symbol
  uint32_t layout_version; // bumped by every new slot
  size_t record_bytes;     // storage of one record (slots rounded to 16)
  ar_block* spare;         // records freed by DEACTIVATE, kept for reuse
  // The table's symbol records in declaration order (record j is in block
  // log2(j / 4 + 1), which holds 4 << k records), and the names DIMENSIONP
  // made, packed in blocks of their own. Tables are never freed, and
  // neither are these.
  SYM_PTR sym_block[SYM_BLOCKS];
  uint32_t sym_count;      // records made by ADD_SYM_NODE
  uint32_t name_left;      // free bytes at name_next
  char* name_next;
};

// Fatal-error kinds.
enum ERR_RANGE : uint8_t {
  E_UNKNOWN = 0,
  E_RUN = 1,
  E_SYMBOL = 2,
  E_PARSER = 3,
  E_DAT = 4,
  E_FUNCT = 5
};
extern const char* const ERR_TYPE_STR[E_FUNCT + 1];

// ---------------------------------------------------------------- globals

extern TABLE_PTR TABLE;        // the current (innermost) table
extern TABLE_PTR GLOBAL_TABLE; // the table INIT_GLOBAL_TABLE made
extern bool GLOBALSTATIC;      // while true MK_SYM makes static symbols
extern bool DEBUG_S;           // symbol-table trace (setting DEBUG_SYM)
extern int32_t DATA_IDX;       // current observation (setting D_IDX)
extern bool DATA_SQUASH;       // while set, every data variable reads element 1
                               // (the data reader's transforms; init_zav.cpp)
// The data values' generation: moved by every statement and procedure that
// writes a data variable's values, gives it other storage or turns it into
// an array or back, and by every data set made, so that whoever keeps
// something taken from the columns (PDATA's digest of what its workers
// copied) knows it still holds while the number stands. A data variable
// handed to a VAR formal can be written under the formal's name, which no
// writer notes: data_aliased then stays set, and such keepers read the
// columns again each time.
extern uint64_t data_generation;
extern bool data_aliased;
inline void data_written() { ++data_generation; }
// A write to s: the generation moves where s is a data variable.
inline void data_written(const SYM_ENTRY_TYPE* s) {
  data_generation += (s->SPCL >> SP_ISDATA) & 1u;
}
// A data variable of n observations holds them in elements 1..n and its
// seven statistics (SUM, SUMSQ, MEAN, VAR, STDEV, MIN, MAX) in n+1..n+7.
constexpr int32_t N_DSTATS = 7;
// While 1..7, a data variable read outside its observations reads that
// statistic (its mean, 3, for the fitted curves at the covariates' means);
// 0 otherwise (symbolt.cpp).
extern int32_t DATA_SUMMARY;

// ---------------------------------------------------------------- errors

// Writes "Error (kind): message", then "Line n" when a source line is known,
// writes the error-position file (ERRAPP) and ends the program, status 1.
[[noreturn]] void FATALERROR(ERR_RANGE kind, std::string_view message);

// ---------------------------------------------------------------- strings

void MKSSTRING(std::string_view text, STRING_TYPE& s);
MSTRING MKPSTRING(const STRING_TYPE& s);
bool MY_STRCMP(const STRING_TYPE& a, const STRING_TYPE& b);
void FREE_STRING(STRING_TYPE& s);
// Frees the texts of elements 1..n (a[0] .. a[n-1]), then the array; a := nil.
void FREE_STRINGS(STRING_TYPE*& a, POSINT n);

// ---------------------------------------------------------------- accessors

MSTRING SYMNAME(SYM_PTR s);
SYM_TYPE SYMTYPE(SYM_PTR s);
MSTRING SYMTYPESTR(SYM_PTR s);
POSINT SYMSIZE(SYM_PTR s);
SUBDEF_PTR SYMSUBDEF(SYM_PTR s);
POSINT SYMDIMS(SYM_PTR s);
int32_t SYMDIMLOW(SYM_PTR s, POSINT dim);
int32_t SYMDIMHI(SYM_PTR s, POSINT dim);
void SETSYMTYPE(SYM_PTR s, SYM_TYPE t);
void ASSIGN_SUBDEF(SYM_PTR s, SUBDEF_PTR sub);
void SET_SYM_SIZE(SYM_PTR s, POSINT n);
inline bool MATCH_SPECIAL(SYM_PTR s, SPECIALS f) {
  return s != nullptr && (s->SPCL & SPSET(f)) != 0;
}
void ADD_SPECIAL(SYM_PTR s, SPECIAL_TYPE set);
void RM_SPECIAL(SYM_PTR s, SPECIAL_TYPE set);

// A bounds record of ndims dimensions, bounds 0 (entries 1..ndims).
SUBDEF_PTR new_subdef(POSINT ndims);

// ---------------------------------------------------------------- tables

void INIT_GLOBAL_TABLE();
TABLE_PTR PUSH_T(TABLE_PTR enclosing);
TABLE_PTR POP_T(TABLE_PTR t);
// The outermost table of t's chain (the global table for program scopes,
// the keyword table itself for a keyword table).
TABLE_PTR root_table(TABLE_PTR t);

int HASH_VALUE(const STRING_TYPE& name);
SYM_PTR FIND_SYMBOL_IN(const STRING_TYPE& name, int h, TABLE_PTR t);
SYM_PTR FIND_SYM(const STRING_TYPE& name);
SYM_PTR FIND_SYM_P(std::string_view name);
SYM_PTR FIND_SYM_L(const STRING_TYPE& name);
// The symbol of that name in table t alone, nil when none (index lookup).
SYM_PTR find_in_table(std::string_view name, TABLE_PTR t);
// Whether chain h of t holds only t's symbols whose names hash to h, newest
// first, the index finding the first of each name: what listings show. For
// the asserts of Debug builds (a walk of the chain).
bool chain_in_order(TABLE_PTR t, int h);

// ---------------------------------------------------------------- declaration

// Pushes a new node at the head of the name's chain in TABLE and stores the
// name record (the node keeps the caller's character block).
SYM_PTR ADD_SYM_NODE(const STRING_TYPE& name);
POSINT COMPUTE_SIZE(SYM_TYPE t, SUBDEF_PTR sub);
void* CREATE_V_PTR(POSINT n, SYM_TYPE t);
void ALLOCATE_MEM(SYM_PTR s, SYM_TYPE t, SUBDEF_PTR sub, SPECIAL_TYPE spcl);
void STATIC_ALLOCATE_MEM(SYM_PTR s, SYM_TYPE t, POSINT n, SPECIAL_TYPE spcl);
SYM_PTR DIMENSION(const STRING_TYPE& name, SYM_TYPE t, SUBDEF_PTR sub, SPECIAL_TYPE spcl);
SYM_PTR DIMENSIONP(std::string_view name, SYM_TYPE t, SUBDEF_PTR sub, SPECIAL_TYPE spcl);
SYM_PTR DIMENSION_VAR(const STRING_TYPE& name, SYM_TYPE t, SUBDEF_PTR sub, SPECIAL_TYPE spcl,
                      bool nostorage);
SYM_PTR DIMENSIONP_VAR(std::string_view name, SYM_TYPE t, SUBDEF_PTR sub, SPECIAL_TYPE spcl,
                       bool nostorage);
SYM_PTR MK_SYM(std::string_view name, SYM_TYPE t, SPECIAL_TYPE spcl);
void INITSYM(SYM_PTR& s, SYM_TYPE t, SUBDEF_PTR sub, SPECIAL_TYPE spcl);
SYM_PTR MAKE_R_ARRAY(std::string_view name, POSINT n, POSINT unused);
SYM_PTR MAKE_R_MAT(std::string_view name, POSINT r, POSINT c);
inline POSINT MATSUB(POSINT i, POSINT j, POSINT ncols) { return (i - 1) * ncols + j; }

// ---------------------------------------------------------------- activation

// PUSHAR makes node's record current and keeps t's former one in node;
// POPAR takes the current record out into node and makes the saved one
// current. Inline: a user-function call does both once per call.
inline void PUSHAR(AR_STACK_PTR node, TABLE_PTR t) {
  void** carried = node->ARR;
  node->ARR = t->ARR;
  node->PREV_AR = t->PREV_AR;
  t->ARR = carried;
  t->PREV_AR = node;
}
[[noreturn]] [[gnu::cold]] void nil_record_error();
inline void POPAR(AR_STACK_PTR& node, TABLE_PTR t) {
  if (t->PREV_AR == nullptr) [[unlikely]] nil_record_error();
  void** current = t->ARR;
  node = t->PREV_AR;
  t->ARR = node->ARR;
  t->PREV_AR = node->PREV_AR;
  node->ARR = current;
}
void ACTIVATE(TABLE_PTR t);
void DEACTIVATE(TABLE_PTR t);
// Whether slot 0 of the record arr (non-nil) still holds its slot count, as
// GIVE_SYM_PTR's test needs. For the asserts of Debug builds.
bool record_count_intact(void* const* arr);

// ---------------------------------------------------------------- freeing

void FREEM(void*& p, POSINT size);
void* FREECHUNK(void* p, POSINT n, SYM_TYPE t);
void FREE_SUBDEF(SUBDEF_PTR sub);
void FREE_SYM(SYM_PTR s);

// ---------------------------------------------------------------- values

// The value address: TP for a static symbol, else slot IDX of the current
// record of the owning table (nil when that table has none).
// Slot 0 of a record holds its slot count, so a slot declared after the
// record was made reads as nil instead of past the record.
inline void* GIVE_SYM_PTR(SYM_PTR s) {
  if (s->SPCL & SPSET(SP_STATIC)) return s->TP;
  void** arr = static_cast<TABLE_PTR>(s->TP)->ARR;
  if (arr == nullptr) return nullptr;
  assert(s->IDX >= 1 && record_count_intact(arr));
  if (s->IDX > reinterpret_cast<uintptr_t>(arr[0])) return nullptr;
  return arr[s->IDX];
}
void ASSIGN_PTR(SYM_PTR s, void* p);
void* GET_POINTER(std::string_view name);

// The observations of a data variable: its elements less the statistics
// (none while its rows are built, when it stands on one element).
inline int32_t data_obs(SYM_PTR s) { return s->SIZE > N_DSTATS ? s->SIZE - N_DSTATS : 0; }

// Outside a data variable's observations: the statistic DATA_SUMMARY asks
// for, else element 1 (the rule for a shorter, older data set).
[[gnu::cold]] POSINT data_elem_outside(SYM_PTR s);

// The element a GET_* reads: for a data variable the observation DATA_IDX
// (element 1 while DATA_SQUASH is set, and element 1 when DATA_IDX is not
// one of its observations, as before its data are read or for a shorter,
// older data set: never one of the statistics behind the rows), else i.
inline POSINT data_elem(SYM_PTR s, POSINT i) {
  if (!(s->SPCL & SPSET(SP_ISDATA))) return i;
  if (DATA_SQUASH) return 1;
  if (uint32_t(DATA_IDX - 1) < uint32_t(data_obs(s))) [[likely]] return DATA_IDX;
  return data_elem_outside(s);
}

// The element a write of a data variable lands on: the one a read reads
// (observation DATA_IDX, else element 1), or 0, nowhere, for a variable
// whose data set has no observation (element 1 is then its SUM). A write
// never changes a statistic.
inline POSINT data_write_elem(SYM_PTR s, POSINT i) {
  if (!(s->SPCL & SPSET(SP_ISDATA))) return i;
  if (DATA_SQUASH || s->SIZE < N_DSTATS) return 1;
  if (uint32_t(DATA_IDX - 1) < uint32_t(data_obs(s))) return DATA_IDX;
  return s->SIZE > N_DSTATS ? 1 : 0;
}
inline double* GIVE_R_POINTER(SYM_PTR s, POSINT i) {
  double* p = static_cast<double*>(GIVE_SYM_PTR(s));
  return (s->SPCL & SPSET(SP_ISDATA)) ? p + (i - 1) : p;
}
inline int32_t* GIVE_I_POINTER(SYM_PTR s, POSINT i) {
  int32_t* p = static_cast<int32_t*>(GIVE_SYM_PTR(s));
  return (s->SPCL & SPSET(SP_ISDATA)) ? p + (i - 1) : p;
}

inline void PUT_I_VALUE(SYM_PTR s, POSINT i, int32_t v) {
  static_cast<int32_t*>(GIVE_SYM_PTR(s))[i - 1] = v;
}
inline int32_t GET_I_VALUE(SYM_PTR s, POSINT i) {
  return static_cast<const int32_t*>(GIVE_SYM_PTR(s))[data_elem(s, i) - 1];
}
inline void PUT_R_VALUE(SYM_PTR s, POSINT i, double v) {
  static_cast<double*>(GIVE_SYM_PTR(s))[i - 1] = v;
}
// A real value into element i, or for a data variable where its reads read
// (nowhere for one without observations: see data_write_elem).
inline void put_r_data(SYM_PTR s, POSINT i, double v) {
  const POSINT e = data_write_elem(s, i);
  if (e != 0) PUT_R_VALUE(s, e, v);
}
inline double GET_R_VALUE(SYM_PTR s, POSINT i) {
  const void* p = GIVE_SYM_PTR(s);
  POSINT k = data_elem(s, i) - 1;
  if (s->STYPE == S_INTEGER) return double(static_cast<const int32_t*>(p)[k]);
  return static_cast<const double*>(p)[k];
}
inline void PUT_CX_VALUE(SYM_PTR s, POSINT i, SCOMPLEX v) {
  static_cast<SCOMPLEX*>(GIVE_SYM_PTR(s))[i - 1] = v;
}
// Integer and real symbols widen (observation rule included); a complex
// symbol reads element i as asked.
inline SCOMPLEX GET_CX_VALUE(SYM_PTR s, POSINT i) {
  if (s->STYPE == S_INTEGER || s->STYPE == S_REAL_) return CDEF(GET_R_VALUE(s, i), 0.0);
  return static_cast<const SCOMPLEX*>(GIVE_SYM_PTR(s))[i - 1];
}
inline void PUT_B_VALUE(SYM_PTR s, POSINT i, bool v) {
  static_cast<bool*>(GIVE_SYM_PTR(s))[i - 1] = v;
}
inline bool GET_B_VALUE(SYM_PTR s, POSINT i) {
  return static_cast<const bool*>(GIVE_SYM_PTR(s))[data_elem(s, i) - 1];
}
inline void PUT_C_VALUE(SYM_PTR s, POSINT i, char v) {
  static_cast<char*>(GIVE_SYM_PTR(s))[i - 1] = v;
}
inline char GET_C_VALUE(SYM_PTR s, POSINT i) {
  return static_cast<const char*>(GIVE_SYM_PTR(s))[data_elem(s, i) - 1];
}
inline void PUT_P_VALUE(SYM_PTR s, POSINT i, SYM_PTR v) {
  static_cast<SYM_PTR*>(GIVE_SYM_PTR(s))[i - 1] = v;
}
inline SYM_PTR GET_P_VALUE(SYM_PTR s, POSINT i) {
  return static_cast<SYM_PTR const*>(GIVE_SYM_PTR(s))[data_elem(s, i) - 1];
}
// Stores the record itself: element i takes over its character block.
inline void PUT_S_VALUE(SYM_PTR s, POSINT i, const STRING_TYPE& v) {
  static_cast<STRING_TYPE*>(GIVE_SYM_PTR(s))[i - 1] = v;
}
void PUT_PS_VALUE(SYM_PTR s, POSINT i, std::string_view text);
void GET_S_VALUE(SYM_PTR s, POSINT i, STRING_TYPE& out);  // a new copy
MSTRING GET_PS_VALUE(SYM_PTR s, POSINT i);
// The element's text without copying (first 255 characters are what
// GET_PS_VALUE gives); valid until the element is next assigned.
inline std::string_view get_s_view(SYM_PTR s, POSINT i) {
  const STRING_TYPE& r = static_cast<const STRING_TYPE*>(GIVE_SYM_PTR(s))[data_elem(s, i) - 1];
  return r.S ? std::string_view(r.S, size_t(r.LEN)) : std::string_view("");
}
inline void* GET_F_VALUE(SYM_PTR s, POSINT i) {
  return static_cast<char*>(GIVE_SYM_PTR(s)) + size_t(i - 1) * size_t(SYM_SIZE[S_FILE]);
}
inline void PUT_PROC_VALUE(SYM_PTR s, void* def) { s->TP = def; }
inline void* GET_PROC_VALUE(SYM_PTR s) { return s->TP; }
inline void PUT_FUNC_VALUE(SYM_PTR s, void* def) { s->TP = def; }
inline void* GET_FUNC_VALUE(SYM_PTR s) { return s->TP; }

// ---------------------------------------------------------------- settings

// Settings by name. They resolve in the root table of the current chain (the
// global table), never in a local scope that happens to use the same name;
// SET_INTERNAL_* creates a missing name there as a static scalar. SP_CONST
// is ignored: this is how constants get their values.
void SET_INTERNAL_I(std::string_view n, int32_t v, SPECIAL_TYPE spcl);
void SET_INTERNAL_R(std::string_view n, double v, SPECIAL_TYPE spcl);
void SET_INTERNAL_B(std::string_view n, bool v, SPECIAL_TYPE spcl);
void SET_INTERNAL_S(std::string_view n, std::string_view v, SPECIAL_TYPE spcl);
int32_t GET_INTERNAL_I(std::string_view n);
double GET_INTERNAL_R(std::string_view n);
bool GET_INTERNAL_B(std::string_view n);
MSTRING GET_INTERNAL_S(std::string_view n);
// The setting's symbol in the global table, for binding once (nil if none).
SYM_PTR setting_sym(std::string_view n);

// Shared storage: N becomes a static scalar of the current table whose
// storage is the given variable. The file form takes the address of a
// text-file record.
void EQUIV_INTERNAL_I(std::string_view n, int32_t& v, SPECIAL_TYPE spcl);
void EQUIV_INTERNAL_R(std::string_view n, double& v, SPECIAL_TYPE spcl);
void EQUIV_INTERNAL_B(std::string_view n, bool& v, SPECIAL_TYPE spcl);
void EQUIV_INTERNAL_S(std::string_view n, STRING_TYPE& v, SPECIAL_TYPE spcl);
void EQUIV_INTERNAL_F(std::string_view n, void* file_record, SPECIAL_TYPE spcl);
// N as a static REAL scalar on element i of s. (The statistics names of a
// data variable must not be made this way on INFINITY: they get storage of
// their own holding the sentinel's value, see the DATA statement.)
SYM_PTR EQUIV_REAL(std::string_view n, SYM_PTR s, POSINT i);
void DUP_ENTRY(std::string_view from, std::string_view to, SPECIAL_TYPE spcl);

// ---------------------------------------------------------------- printing

void DUMP_SYM(SYM_PTR s, bool brief);
void DUMP_SYM_TABLE_SEARCH(std::string_view pattern, TABLE_PTR t, bool& stop);
