// symbolt: symbol tables, declarations, activation records, freeing and the
// fatal-error reporter (see symbolt.h). Values, settings and dumps are in
// symbolt_values.cpp.
//
// Lookup. Names hash into chains 1..35 (the empty name into 0), newest first,
// and listings walk the chains in that order. Every table also keeps an
// open-addressing index keyed by a case-folded hash of the name, so that
// finding a name costs the same number of steps in a table of ten names or
// of 100,000. Its entries are eight bytes (the hash and the symbol's number
// in the table), so the index of 100,000 names stays in a core's cache; the
// symbol records of a table lie together in declaration order, in blocks
// of the table, and so do the names DIMENSIONP copies.
//
// Activation records. One record is one heap block: a small header, the slot
// array (AR_SIZE + 1 pointers, slot 0 holding the slot count) and the storage
// of every slot, each rounded up to 16 bytes. DEACTIVATE frees the texts of
// string slots and keeps the block on the table's spare list; the next
// ACTIVATE of the same layout zero-fills and reuses it, so a call per data
// row allocates nothing.
//
// The asserts (Debug builds) state what listings and lookups rely on and no
// test of a single result would show broken: every chain holds names of its
// own hash, newest first, and the index finds the first of each name in it;
// slot 0 of every record holds the record's slot count.
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "platform/hardware.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "platform/console.h"
#include "numeric/strlib.h"
#include "platform/zavend.h"

// ---------------------------------------------------------------- globals

int32_t SYM_SIZE[S_FILE + 1];
const char* const SYM_TYPE_STR[S_FILE + 1] = {"undef type", "CHAR",    "POINTER",   "BOOLEAN",
                                              "INTEGER",    "REAL",    "COMPLEX",   "STRING",
                                              "PROCEDURE",  "FUNCTION", "FILE"};
const char* const ERR_TYPE_STR[E_FUNCT + 1] = {"Unknown", "run time", "sym table",
                                               "parser",  "data",     "funct"};

TABLE_PTR TABLE = nullptr;
TABLE_PTR GLOBAL_TABLE = nullptr;
bool GLOBALSTATIC = false;
bool DEBUG_S = false;
int32_t DATA_IDX = 0;
uint64_t data_generation = 1;
bool data_aliased = false;
int32_t DATA_SUMMARY = 0;

POSINT data_elem_outside(SYM_PTR s) {
  if (DATA_SUMMARY >= 1 && DATA_SUMMARY <= N_DSTATS && s->SIZE >= N_DSTATS)
    return POSINT(data_obs(s) + DATA_SUMMARY);
  return 1;
}

// A recycled activation record: this header, then the slot array, then the
// slots' storage.
struct ar_block {
  ar_block* next;     // spare-list link
  uint32_t version;   // the table layout it was made for
  uint16_t nslots;
  uint16_t nstrings;  // STRING slots with storage (DEACTIVATE frees their texts)
  size_t bytes;       // storage bytes
};

namespace {

constexpr size_t SLOT_ALIGN = 16;
inline size_t round_slot(int32_t n) { return (size_t(n) + SLOT_ALIGN - 1) & ~(SLOT_ALIGN - 1); }
inline size_t header_bytes(uint16_t nslots) {
  size_t h = sizeof(ar_block) + (size_t(nslots) + 1) * sizeof(void*);
  return (h + SLOT_ALIGN - 1) & ~(SLOT_ALIGN - 1);
}
inline void** block_arr(ar_block* b) { return reinterpret_cast<void**>(b + 1); }
inline char* block_storage(ar_block* b) {
  return reinterpret_cast<char*>(b) + header_bytes(b->nslots);
}
inline ar_block* arr_block(void** arr) { return reinterpret_cast<ar_block*>(arr) - 1; }

AR_STACK_PTR free_nodes = nullptr;  // AR_STACK nodes kept for reuse

void* zalloc(size_t n) {
  void* p = std::calloc(1, n ? n : 1);
  if (p == nullptr) ZAV_RUNFAULT(FAULT_NO_MEMORY);
  return p;
}

// Never a null data pointer (an empty text views a literal), so the view
// can go to memcpy.
std::string_view view_of(const STRING_TYPE& s) {
  return s.S ? std::string_view(s.S, size_t(s.LEN)) : std::string_view("");
}

// Names compare with every byte's 32 bit set (so letters match in either
// case), eight bytes at a time. A name of n bytes is read as words that
// cover it: its whole words and then its last eight bytes (which overlap);
// a name shorter than eight as two four-byte halves or three single bytes.
constexpr uint64_t FOLD8 = 0x2020202020202020ull;
inline uint64_t word8(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w | FOLD8;
}
inline uint64_t short_word(const char* p, size_t n) {  // 1 <= n < 8
  if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
    return (uint64_t(a) << 32 | b) | FOLD8;
  }
  return (uint64_t(uint8_t(p[0])) << 16 | uint64_t(uint8_t(p[n / 2])) << 8 | uint8_t(p[n - 1])) |
         0x202020u;
}

// The index hash, a multiply-xor over those words: names equal under
// MY_STRCMP give equal hashes.
inline uint32_t index_hash(std::string_view s) {
  constexpr uint64_t K = 0xFF51AFD7ED558CCDull;
  const char* p = s.data();
  size_t n = s.size();
  uint64_t h = uint64_t(n) * 0x9E3779B97F4A7C15ull;
  if (n >= 8) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) h = (h ^ word8(p + i)) * K;
    if (i < n) h = (h ^ word8(p + n - 8)) * K;
  } else if (n > 0) {
    h = (h ^ short_word(p, n)) * K;
  }
  h ^= h >> 32;
  h *= 0xC4CEB9FE1A85EC53ull;
  return uint32_t(h ^ (h >> 29));
}
inline bool same_name(std::string_view a, std::string_view b) {
  size_t n = a.size();
  if (n != b.size()) return false;
  const char *p = a.data(), *q = b.data();
  if (n >= 8) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
      if (word8(p + i) != word8(q + i)) return false;
    return i == n || word8(p + n - 8) == word8(q + n - 8);
  }
  return n == 0 || short_word(p, n) == short_word(q, n);
}

}  // namespace

// One index entry: the name's index hash and the symbol's record number in
// its table plus one (0: empty). Eight bytes, so the index of a table of
// 100,000 names is 1 MB; the name itself is compared in the record.
struct index_entry {
  uint32_t hash;
  uint32_t ord;
};

namespace {

// Record j of table t (j < sym_count).
inline SYM_PTR sym_at(TABLE_PTR t, uint32_t j) {
  int k = 31 - __builtin_clz(j / 4 + 1);
  return t->sym_block[k] + (j - 4 * ((1u << k) - 1));
}

// A new zero-filled record at the end of t's blocks; its number is
// sym_count - 1.
SYM_PTR new_record(TABLE_PTR t) {
  uint32_t j = t->sym_count;
  int k = 31 - __builtin_clz(j / 4 + 1);
  if (k >= SYM_BLOCKS) FATALERROR(E_SYMBOL, "Too many symbols in one table");
  if (t->sym_block[k] == nullptr)
    t->sym_block[k] = static_cast<SYM_PTR>(zalloc(sizeof(SYM_ENTRY_TYPE) * (size_t(4) << k)));
  t->sym_count = j + 1;
  return sym_at(t, j);
}

// A copy of the name in t's name blocks, nil for the empty name. Blocks grow
// with the table (16 bytes a symbol so far, 64 bytes to 4 KB), so the many
// small procedure tables stay small; a name longer than 1 KB gets a block
// of its own.
char* table_name(TABLE_PTR t, std::string_view n) {
  constexpr size_t NAME_BLOCK = 4096;
  if (n.empty()) return nullptr;
  if (n.size() > NAME_BLOCK / 4)
    return static_cast<char*>(std::memcpy(zalloc(n.size()), n.data(), n.size()));
  if (n.size() > t->name_left) {
    size_t bytes = size_t(t->sym_count) * 16;
    bytes = bytes < 64 ? 64 : bytes > NAME_BLOCK ? NAME_BLOCK : bytes;
    if (bytes < n.size()) bytes = n.size();
    t->name_next = static_cast<char*>(zalloc(bytes));
    t->name_left = uint32_t(bytes);
  }
  char* p = t->name_next;
  std::memcpy(p, n.data(), n.size());
  t->name_next += n.size();
  t->name_left -= uint32_t(n.size());
  return p;
}

// Linear probing at a load of at most 4/5 (100,000 names take 131072
// entries). Growing moves the entries by their hash alone, without reading
// the records.
void index_grow(TABLE_PTR t) {
  uint32_t old_cap = t->index_cap;
  index_entry* old = t->index;
  t->index_cap = old_cap ? old_cap * 2 : 64;
  t->index = static_cast<index_entry*>(zalloc(sizeof(index_entry) * t->index_cap));
  uint32_t mask = t->index_cap - 1;
  for (uint32_t i = 0; i < old_cap; ++i) {
    if (old[i].ord == 0) continue;
    uint32_t j = old[i].hash & mask;
    while (t->index[j].ord) j = (j + 1) & mask;
    t->index[j] = old[i];
  }
  std::free(old);
}
// The symbol of t named n (of index hash h), nil when none.
inline SYM_PTR index_find_h(TABLE_PTR t, std::string_view n, uint32_t h) {
  if (t->index_cap == 0) return nullptr;
  uint32_t mask = t->index_cap - 1;
  for (uint32_t i = h & mask;; i = (i + 1) & mask) {
    index_entry e = t->index[i];
    if (e.ord == 0) return nullptr;
    if (e.hash == h) {
      SYM_PTR s = sym_at(t, e.ord - 1);
      if (same_name(view_of(s->SNAME), n)) return s;
    }
  }
}
SYM_PTR index_find(TABLE_PTR t, std::string_view n) {
  return t->index_cap ? index_find_h(t, n, index_hash(n)) : nullptr;
}
// Enters record j of t, named n (of index hash h); a symbol of the same name
// already there is replaced (the newest one is the one a chain walk would
// meet first).
void index_insert(TABLE_PTR t, uint32_t j, std::string_view n, uint32_t h) {
  if ((uint64_t(t->index_count) + 1) * 5 > uint64_t(t->index_cap) * 4) index_grow(t);
  uint32_t mask = t->index_cap - 1;
  for (uint32_t i = h & mask;; i = (i + 1) & mask) {
    index_entry& e = t->index[i];
    if (e.ord == 0) {
      e.hash = h;
      e.ord = j + 1;
      ++t->index_count;
      return;
    }
    if (e.hash == h && same_name(view_of(sym_at(t, e.ord - 1)->SNAME), n)) {
      e.ord = j + 1;
      return;
    }
  }
}

// The hash of the chains, on a plain text.
int chain_of(std::string_view n) {
  int32_t h = 0;
  int16_t count = int16_t(uint16_t(n.size() & 0xFFFFu));
  for (int16_t i = 0; i < count; ++i) {
    int32_t m = h % 4 + 1;
    h = (m < 0 ? -m : m) + int32_t(uint8_t(n[size_t(i)]) % 32);
  }
  return h % HASHRANGE;
}

void trace_string_made(std::string_view text) {
  if (DEBUG_S && !text.empty()) stdout_line(MSTRING("String ") + text + " made.");
}

void free_spares(TABLE_PTR t) {
  while (t->spare) {
    ar_block* b = t->spare;
    t->spare = b->next;
    std::free(b);
  }
}

AR_STACK_PTR new_node() {
  AR_STACK_PTR n = free_nodes;
  if (n)
    free_nodes = n->PREV_AR;
  else
    n = static_cast<AR_STACK_PTR>(zalloc(sizeof(AR_STACK)));
  n->ARR = nullptr;
  n->PREV_AR = nullptr;
  return n;
}
void release_node(AR_STACK_PTR n) {
  n->ARR = nullptr;
  n->PREV_AR = free_nodes;
  free_nodes = n;
}

// Debug builds only: a test hook that breaks one invariant on purpose, so the
// tests see its assert fire. ZAV_BREAK_INVARIANT=chain links each new symbol
// at the tail of its chain; =slot0 leaves slot 0 of each new record at 0.
#ifndef NDEBUG
bool breaks(const char* what) {
  static const char* const hook = std::getenv("ZAV_BREAK_INVARIANT");
  return hook != nullptr && std::strcmp(hook, what) == 0;
}
#endif

// The number of record s in t (its place in declaration order), or
// UINT32_MAX when s is none of t's records.
uint32_t record_of(TABLE_PTR t, SYM_PTR s) {
  const uintptr_t p = reinterpret_cast<uintptr_t>(s);
  for (int k = 0; k < SYM_BLOCKS && t->sym_block[k]; ++k) {
    const uintptr_t b = reinterpret_cast<uintptr_t>(t->sym_block[k]);
    const uintptr_t n = (p - b) / sizeof(SYM_ENTRY_TYPE);
    if (p >= b && n < (uintptr_t(4) << k)) return 4 * ((1u << k) - 1) + uint32_t(n);
  }
  return UINT32_MAX;
}

}  // namespace

// ---------------------------------------------------------------- errors

void FATALERROR(ERR_RANGE kind, std::string_view message) {
  stdout_write("Error (");
  stdout_write(ERR_TYPE_STR[kind <= E_FUNCT ? kind : E_UNKNOWN]);
  stdout_write("): ");
  stdout_line(message);
  if (ERR.LINE > 0) stdout_line(MSTRING("Line ") + DECIMAL_STR(ERR.LINE));
  ERRAPP();
  ZAV_END(ZAV_ERROR_STATUS);
}

// ---------------------------------------------------------------- strings

void MKSSTRING(std::string_view text, STRING_TYPE& s) {
  trace_string_made(text);
  s.LEN = POSINT(text.size());
  if (text.empty()) {
    s.S = nullptr;
    return;
  }
  s.S = static_cast<char*>(std::malloc(text.size()));
  if (s.S == nullptr) ZAV_RUNFAULT(FAULT_NO_MEMORY);
  std::memcpy(s.S, text.data(), text.size());
}

MSTRING MKPSTRING(const STRING_TYPE& s) { return MSTRING(view_of(s)); }

bool MY_STRCMP(const STRING_TYPE& a, const STRING_TYPE& b) {
  return same_name(view_of(a), view_of(b));
}

void FREE_STRING(STRING_TYPE& s) {
  if (s.S) std::free(s.S);
  s.S = nullptr;
  s.LEN = 0;
}

void FREE_STRINGS(STRING_TYPE*& a, POSINT n) {
  if (a == nullptr) return;
  for (POSINT i = 0; i < n; ++i) FREE_STRING(a[i]);
  std::free(a);
  a = nullptr;
}

// ---------------------------------------------------------------- accessors

MSTRING SYMNAME(SYM_PTR s) { return s ? MKPSTRING(s->SNAME) : MSTRING(); }
SYM_TYPE SYMTYPE(SYM_PTR s) { return s ? s->STYPE : S_UNDEF; }
MSTRING SYMTYPESTR(SYM_PTR s) {
  SYM_TYPE t = SYMTYPE(s);
  return MSTRING(SYM_TYPE_STR[t <= S_FILE ? t : S_UNDEF]);
}
POSINT SYMSIZE(SYM_PTR s) { return s ? s->SIZE : 0; }
SUBDEF_PTR SYMSUBDEF(SYM_PTR s) { return s ? s->SUBDEF : nullptr; }
POSINT SYMDIMS(SYM_PTR s) { return (s && s->SUBDEF) ? s->SUBDEF->NDIMS : 0; }
int32_t SYMDIMLOW(SYM_PTR s, POSINT dim) {
  if (!s || !s->SUBDEF || dim < 1 || dim > s->SUBDEF->NDIMS) return 0;
  return s->SUBDEF->LOW[dim];
}
int32_t SYMDIMHI(SYM_PTR s, POSINT dim) {
  if (!s || !s->SUBDEF || dim < 1 || dim > s->SUBDEF->NDIMS) return 0;
  return s->SUBDEF->HI[dim];
}
void SETSYMTYPE(SYM_PTR s, SYM_TYPE t) {
  if (s) s->STYPE = t;
}
void ASSIGN_SUBDEF(SYM_PTR s, SUBDEF_PTR sub) {
  if (s) s->SUBDEF = sub;
}
void SET_SYM_SIZE(SYM_PTR s, POSINT n) {
  if (s) s->SIZE = n;
}
void ADD_SPECIAL(SYM_PTR s, SPECIAL_TYPE set) {
  if (s) s->SPCL |= set;
}
void RM_SPECIAL(SYM_PTR s, SPECIAL_TYPE set) {
  if (s) s->SPCL &= ~set;
}

SUBDEF_PTR new_subdef(POSINT ndims) {
  SUBDEF_PTR d = static_cast<SUBDEF_PTR>(zalloc(sizeof(SUBDEF_TYPE)));
  d->NDIMS = ndims;
  if (ndims > 0) {
    d->LOW = static_cast<int32_t*>(zalloc(sizeof(int32_t) * (size_t(ndims) + 1)));
    d->HI = static_cast<int32_t*>(zalloc(sizeof(int32_t) * (size_t(ndims) + 1)));
  }
  return d;
}

// ---------------------------------------------------------------- tables

void INIT_GLOBAL_TABLE() {
  GLOBALSTATIC = false;
  SYM_SIZE[S_UNDEF] = 0;
  SYM_SIZE[S_CHAR] = int32_t(sizeof(char));
  SYM_SIZE[S_POINTER] = int32_t(sizeof(SYM_PTR));
  SYM_SIZE[S_BOOL] = int32_t(sizeof(bool));
  SYM_SIZE[S_INTEGER] = int32_t(sizeof(int32_t));
  SYM_SIZE[S_REAL_] = int32_t(sizeof(double));
  SYM_SIZE[S_COMPLEX] = int32_t(sizeof(SCOMPLEX));
  SYM_SIZE[S_STRING] = int32_t(sizeof(STRING_TYPE));
  SYM_SIZE[S_PROC] = int32_t(sizeof(void*));
  SYM_SIZE[S_FUNC] = int32_t(sizeof(void*));
  SYM_SIZE[S_FILE] = int32_t(sizeof(TEXT_FILE));
  TABLE = PUSH_T(nullptr);
  GLOBAL_TABLE = TABLE;
}

TABLE_PTR PUSH_T(TABLE_PTR enclosing) {
  if (DEBUG_S) stdout_line("Pushing a symbol table");
  TABLE_PTR t = static_cast<TABLE_PTR>(zalloc(sizeof(TABLE_TYPE)));
  t->NEXT = enclosing;
  return t;
}

TABLE_PTR POP_T(TABLE_PTR t) {
  if (t == nullptr) FATALERROR(E_SYMBOL, "Panic...disposing of nil table!");
  if (DEBUG_S) stdout_line("Popping a symbol table");
  if (t->NEXT == nullptr) FATALERROR(E_SYMBOL, "Panic...trying to pop the last table!");
  return t->NEXT;
}

TABLE_PTR root_table(TABLE_PTR t) {
  if (t == nullptr) return nullptr;
  while (t->NEXT) t = t->NEXT;
  return t;
}

int HASH_VALUE(const STRING_TYPE& name) { return chain_of(view_of(name)); }

SYM_PTR FIND_SYMBOL_IN(const STRING_TYPE& name, int h, TABLE_PTR t) {
  if (t == nullptr) return nullptr;
  // Equal names share their chain, so the index answers for chain h too.
  SYM_PTR s = index_find(t, view_of(name));
  return (s && HASH_VALUE(s->SNAME) == h) ? s : nullptr;
}

SYM_PTR find_in_table(std::string_view name, TABLE_PTR t) {
  return t ? index_find(t, name) : nullptr;
}

bool chain_in_order(TABLE_PTR t, int h) {
  uint32_t newer = UINT32_MAX;
  for (SYM_PTR s = t->SYM[h]; s; s = s->NEXT) {
    const uint32_t j = record_of(t, s);
    if (j == UINT32_MAX || j >= newer || HASH_VALUE(s->SNAME) != h) return false;
    // The index holds the newest symbol of a name, which the walk meets first.
    SYM_PTR found = index_find(t, view_of(s->SNAME));
    if (found == nullptr || record_of(t, found) < j) return false;
    newer = j;
  }
  return true;
}

// The name is hashed once for all the tables it is looked for in.
SYM_PTR FIND_SYM(const STRING_TYPE& name) {
  std::string_view n = view_of(name);
  uint32_t h = index_hash(n);
  for (TABLE_PTR t = TABLE; t; t = t->NEXT)
    if (SYM_PTR s = index_find_h(t, n, h)) return s;
  return nullptr;
}

SYM_PTR FIND_SYM_P(std::string_view name) {
  trace_string_made(name);
  uint32_t h = index_hash(name);
  for (TABLE_PTR t = TABLE; t; t = t->NEXT)
    if (SYM_PTR s = index_find_h(t, name, h)) return s;
  return nullptr;
}

SYM_PTR FIND_SYM_L(const STRING_TYPE& name) { return find_in_table(view_of(name), TABLE); }

// ---------------------------------------------------------------- declaration

namespace {
// ADD_SYM_NODE with the name's index hash ih already known.
SYM_PTR add_node(const STRING_TYPE& name, uint32_t ih) {
  int h = HASH_VALUE(name);
  if (DEBUG_S) stdout_line(MSTRING("Adding symbol ") + view_of(name) + " hashv= " + DECIMAL_STR(h));
  assert(h >= 0 && h < HASH_CHAINS);  // the table keeps only these chain heads
  TABLE_PTR t = TABLE;
  SYM_PTR s = new_record(t);
  s->SNAME = name;
#ifndef NDEBUG
  if (breaks("chain") && t->SYM[h] != nullptr) {
    SYM_PTR tail = t->SYM[h];
    while (tail->NEXT) tail = tail->NEXT;
    tail->NEXT = s;
    index_insert(t, t->sym_count - 1, view_of(name), ih);
    return s;
  }
#endif
  s->NEXT = t->SYM[h];
  t->SYM[h] = s;
  index_insert(t, t->sym_count - 1, view_of(name), ih);
  return s;
}
}  // namespace

SYM_PTR ADD_SYM_NODE(const STRING_TYPE& name) { return add_node(name, index_hash(view_of(name))); }

POSINT COMPUTE_SIZE(SYM_TYPE t, SUBDEF_PTR sub) {
  if (t > S_FILE || SYM_SIZE[t] == 0) return 0;
  if (sub == nullptr) return 1;
  int64_t n = 1;
  for (POSINT d = 1; d <= sub->NDIMS; ++d) {
    n *= int64_t(sub->HI[d]) - int64_t(sub->LOW[d]) + 1;
    if (n <= 0) return 0;
    // An element count past 31 bits would wrap and the storage would be
    // smaller than the array: refuse it.
    if (n > 2147483647) FATALERROR(E_SYMBOL, "Array has too many elements");
  }
  return POSINT(n);
}

void* CREATE_V_PTR(POSINT n, SYM_TYPE t) {
  if (DEBUG_S)
    stdout_line(MSTRING("Create ") + SYM_TYPE_STR[t] + "[" + DECIMAL_STR(n) + " x " + DECIMAL_STR(SYM_SIZE[t]) +
                "]");
  // A procedure or function keeps its definition pointer in TP itself.
  if (n < 1 || t == S_PROC || t == S_FUNC) return nullptr;
  return zalloc(size_t(n) * size_t(SYM_SIZE[t]));
}

void ALLOCATE_MEM(SYM_PTR s, SYM_TYPE t, SUBDEF_PTR sub, SPECIAL_TYPE spcl) {
  s->STYPE = t;
  s->SUBDEF = sub;
  s->SIZE = COMPUTE_SIZE(t, sub);
  s->SPCL = spcl | SPSET(SP_STATIC);
  s->TP = CREATE_V_PTR(s->SIZE, t);
}

void STATIC_ALLOCATE_MEM(SYM_PTR s, SYM_TYPE t, POSINT n, SPECIAL_TYPE spcl) {
  s->STYPE = t;
  s->SUBDEF = nullptr;
  s->SIZE = n;
  s->SPCL = spcl | SPSET(SP_STATIC);
  s->TP = CREATE_V_PTR(n, t);
}

SYM_PTR DIMENSION(const STRING_TYPE& name, SYM_TYPE t, SUBDEF_PTR sub, SPECIAL_TYPE spcl) {
  uint32_t ih = index_hash(view_of(name));
  if (SYM_PTR old = index_find_h(TABLE, view_of(name), ih))
    FATALERROR(E_SYMBOL, MSTRING("Declaring ") + view_of(name) + " (" + SYM_TYPE_STR[t] +
                             "). Symbol exists already (" + SYMTYPESTR(old) + ")");
  SYM_PTR s = add_node(name, ih);
  ALLOCATE_MEM(s, t, sub, spcl);
  return s;
}

// The name's characters go to the table's name blocks (they live as long
// as the table, like the symbol).
SYM_PTR DIMENSIONP(std::string_view name, SYM_TYPE t, SUBDEF_PTR sub, SPECIAL_TYPE spcl) {
  trace_string_made(name);
  STRING_TYPE n{POSINT(name.size()), table_name(TABLE, name)};
  return DIMENSION(n, t, sub, spcl);
}

SYM_PTR DIMENSION_VAR(const STRING_TYPE& name, SYM_TYPE t, SUBDEF_PTR sub, SPECIAL_TYPE spcl,
                      bool nostorage) {
  uint32_t ih = index_hash(view_of(name));
  if (SYM_PTR old = index_find_h(TABLE, view_of(name), ih))
    FATALERROR(E_SYMBOL, SYMNAME(old) + " already exists and cannot be declared again");
  TABLE_PTR tab = TABLE;
  uint32_t n = uint32_t(tab->AR_SIZE) + 1;
  // Slot numbers are 16 bits: a 65536th slot would share slot 0's place.
  if (n > 65535) FATALERROR(E_SYMBOL, "Too many variables in one table");
  SYM_PTR s = add_node(name, ih);
  s->STYPE = t;
  s->SUBDEF = sub;
  s->SIZE = (spcl & SPSET(SP_VARPARAM)) ? 0 : COMPUTE_SIZE(t, sub);
  s->SPCL = spcl & ~SPSET(SP_STATIC);
  s->TP = tab;
  if (DEBUG_S) stdout_line(MSTRING("making variable ") + DECIMAL_STR(n) + " : " + view_of(name));
  if (n + 1 > tab->proto_cap) {
    uint32_t cap = tab->proto_cap ? tab->proto_cap * 2 : 16;
    int32_t* p = static_cast<int32_t*>(zalloc(sizeof(int32_t) * cap));
    uint8_t* ty = static_cast<uint8_t*>(zalloc(cap));
    if (tab->SIZEPROTO) {
      std::memcpy(p, tab->SIZEPROTO, sizeof(int32_t) * (size_t(tab->AR_SIZE) + 1));
      std::memcpy(ty, tab->slot_type, size_t(tab->AR_SIZE) + 1);
      std::free(tab->SIZEPROTO);
      std::free(tab->slot_type);
    }
    tab->SIZEPROTO = p;
    tab->slot_type = ty;
    tab->proto_cap = cap;
  }
  int64_t bytes = nostorage ? 0 : int64_t(s->SIZE) * SYM_SIZE[t];
  if (bytes > 2147483647) FATALERROR(E_SYMBOL, "Array has too many elements");
  tab->SIZEPROTO[n] = int32_t(bytes);
  tab->slot_type[n] = t;
  tab->record_bytes += round_slot(int32_t(bytes));
  tab->AR_SIZE = uint16_t(n);
  tab->layout_version++;
  s->IDX = uint16_t(n);
  return s;
}

SYM_PTR DIMENSIONP_VAR(std::string_view name, SYM_TYPE t, SUBDEF_PTR sub, SPECIAL_TYPE spcl,
                       bool nostorage) {
  trace_string_made(name);
  STRING_TYPE n{POSINT(name.size()), table_name(TABLE, name)};
  return DIMENSION_VAR(n, t, sub, spcl, nostorage);
}

SYM_PTR MK_SYM(std::string_view name, SYM_TYPE t, SPECIAL_TYPE spcl) {
  if (SYM_PTR s = FIND_SYM_P(name)) return s;
  if ((spcl & SPSET(SP_STATIC)) || GLOBALSTATIC)
    return DIMENSIONP(name, t, nullptr, spcl | SPSET(SP_STATIC));
  return DIMENSIONP_VAR(name, t, nullptr, spcl, false);
}

void INITSYM(SYM_PTR& s, SYM_TYPE t, SUBDEF_PTR sub, SPECIAL_TYPE spcl) {
  if (s == nullptr) s = static_cast<SYM_PTR>(zalloc(sizeof(SYM_ENTRY_TYPE)));
  ALLOCATE_MEM(s, t, sub, spcl);
}

SYM_PTR MAKE_R_ARRAY(std::string_view name, POSINT n, POSINT) {
  SUBDEF_PTR d = new_subdef(1);
  d->LOW[1] = 1;
  d->HI[1] = n;
  return DIMENSIONP(name, S_REAL_, d, SP_NONE);
}

SYM_PTR MAKE_R_MAT(std::string_view name, POSINT r, POSINT c) {
  SUBDEF_PTR d = new_subdef(2);
  d->LOW[1] = 1;
  d->HI[1] = r;
  d->LOW[2] = 1;
  d->HI[2] = c;
  return DIMENSIONP_VAR(name, S_REAL_, d, SP_NONE, false);
}

// ---------------------------------------------------------------- activation

// PUSHAR and POPAR are inline in symbolt.h.
void nil_record_error() { FATALERROR(E_SYMBOL, "Tried to pop a nil activation record"); }

namespace {

// The -ds trace of ACTIVATE and DEACTIVATE, out of line: only built when
// DEBUG_S is on, and the calls per user-function call keep a small frame.
[[gnu::cold]] [[gnu::noinline]] void trace_activate(TABLE_PTR t) {
  stdout_line(MSTRING("Activate ") + DECIMAL_STR(t->AR_SIZE) + " vars");
}
[[gnu::cold]] [[gnu::noinline]] void trace_slots(TABLE_PTR t, uint16_t n) {
  for (uint16_t i = 1; i <= n; ++i)
    stdout_line(MSTRING("Var ") + DECIMAL_STR(i) + " size: " + DECIMAL_STR(t->SIZEPROTO[i]));
}
[[gnu::cold]] [[gnu::noinline]] void trace_free(int64_t size) {
  stdout_line(MSTRING("Free object[") + DECIMAL_STR(size) + "]");
}

// Frees the texts of the STRING slots of record block b (the slots' own
// storage, even when a slot was pointed elsewhere), with the -ds trace.
void free_slot_strings(TABLE_PTR t, ar_block* b) {
  char* storage = block_storage(b);
  size_t off = 0;
  for (uint16_t i = 1; i <= b->nslots; ++i) {
    int32_t size = t->SIZEPROTO[i];
    if (size <= 0) continue;
    if (DEBUG_S) trace_free(size);
    if (t->slot_type[i] == S_STRING) {
      STRING_TYPE* a = reinterpret_cast<STRING_TYPE*>(storage + off);
      for (size_t k = 0; k < size_t(size) / sizeof(STRING_TYPE); ++k) FREE_STRING(a[k]);
    }
    off += round_slot(size);
  }
}

}  // namespace

void ACTIVATE(TABLE_PTR t) {
  if (DEBUG_S) trace_activate(t);
  PUSHAR(new_node(), t);
  uint16_t n = t->AR_SIZE;
  if (n == 0) return;
  ar_block* b = t->spare;
  if (b && b->version != t->layout_version) {
    free_spares(t);
    b = nullptr;
  }
  if (b) {
    t->spare = b->next;
    std::memset(block_storage(b), 0, b->bytes);
  } else {
    b = static_cast<ar_block*>(zalloc(header_bytes(n) + t->record_bytes));
    b->version = t->layout_version;
    b->nslots = n;
    b->bytes = t->record_bytes;
    uint16_t strings = 0;
    for (uint16_t i = 1; i <= n; ++i)
      if (t->SIZEPROTO[i] > 0 && t->slot_type[i] == S_STRING) strings++;
    b->nstrings = strings;
  }
  b->next = nullptr;
  if (DEBUG_S) trace_slots(t, n);
  // The slot pointers are set afresh even in a reused block: a slot may have
  // been pointed elsewhere (a VAR formal, ASSIGN_PTR) in its last use.
  void** arr = block_arr(b);
  char* storage = block_storage(b);
  arr[0] = reinterpret_cast<void*>(uintptr_t(n));
#ifndef NDEBUG
  if (breaks("slot0")) arr[0] = nullptr;
#endif
  size_t off = 0;
  for (uint16_t i = 1; i <= n; ++i) {
    int32_t size = t->SIZEPROTO[i];
    if (size > 0) {
      arr[i] = storage + off;
      off += round_slot(size);
    } else {
      arr[i] = nullptr;
    }
  }
  t->ARR = arr;
}

bool record_count_intact(void* const* arr) {
  return reinterpret_cast<uintptr_t>(arr[0]) == arr_block(const_cast<void**>(arr))->nslots;
}

void DEACTIVATE(TABLE_PTR t) {
  if (DEBUG_S) stdout_line("Deactivate vars");
  if (t->PREV_AR == nullptr) nil_record_error();
  if (t->ARR) {
    assert(record_count_intact(t->ARR));
    ar_block* b = arr_block(t->ARR);
    // Only a record with STRING slots has anything to free; the trace walks
    // every slot.
    if (b->nstrings != 0 || DEBUG_S) free_slot_strings(t, b);
    if (DEBUG_S) trace_free(int64_t(b->nslots) * 8);
    if (b->version == t->layout_version) {
      b->next = t->spare;
      t->spare = b;
    } else {
      std::free(b);
    }
  }
  AR_STACK_PTR node = nullptr;
  POPAR(node, t);
  release_node(node);
}

// ---------------------------------------------------------------- freeing

void FREEM(void*& p, POSINT size) {
  if (p == nullptr) {
    warning_line(MSTRING("trying to free nil pointer, size ") + DECIMAL_STR(size), CONSOLE_PAST_OUTPUT);
    return;
  }
  if (DEBUG_S) stdout_line(MSTRING("Free object[") + DECIMAL_STR(size) + "]");
  std::free(p);
  p = nullptr;
}

void* FREECHUNK(void* p, POSINT n, SYM_TYPE t) {
  switch (t) {
    case S_CHAR:
    case S_POINTER:
    case S_BOOL:
    case S_INTEGER:
    case S_REAL_:
    case S_COMPLEX:
    case S_FILE:
      FREEM(p, n * SYM_SIZE[t]);
      return nullptr;
    case S_STRING: {
      STRING_TYPE* a = static_cast<STRING_TYPE*>(p);
      FREE_STRINGS(a, n);
      return nullptr;
    }
    default:
      return nullptr;
  }
}

void FREE_SUBDEF(SUBDEF_PTR sub) {
  if (sub == nullptr) return;
  if (sub->NDIMS > 0) {
    std::free(sub->LOW);
    std::free(sub->HI);
  }
  std::free(sub);
}

void FREE_SYM(SYM_PTR s) {
  if (s == nullptr) FATALERROR(E_SYMBOL, "Tried to free a nil symbol");
  if (s->SPCL & SPSET(SP_STATIC)) s->TP = FREECHUNK(s->TP, s->SIZE, s->STYPE);
  FREE_STRING(s->SNAME);
  FREE_SUBDEF(s->SUBDEF);
  s->SUBDEF = nullptr;
  s->SIZE = 0;
  std::free(s);
}
