// parse_model_runs: the run list of a MODEL statement (module parse). Each
// entry after RUN becomes a RUNLIST_TYPE numbered from 1 within its model:
// FULL frees every parameter, REDUCE holds the named ones at given values,
// WITH frees only the named ones and holds the rest at their TEST values.
// Names grouped in a WITH list multiply the entry into one run per
// combination of the group (the expansion below), all sharing the entry's
// SURFACE and THEN block.
#include <cstdlib>
#include <unordered_map>

#include "front/parse.h"
#include "front/parse_model.h"
#include "numeric/strlib.h"

namespace {

[[noreturn]] void cannot_reduce(const MSTRING& name) {
  SYNTAXERROR(name + " doesn't exists, so it can't be reduced");
}

// The parameter a REDUCE or WITH list names: a visible model parameter.
SYM_PTR named_param(const MSTRING& name, const char* refusal) {
  SYM_PTR s = FIND_SYM_P(name.view());
  if (s == nullptr) cannot_reduce(name);
  if (!MATCH_SPECIAL(s, SP_MODELPARAM))
    SYNTAXERROR(name + " isn't a model parameter. " + refusal);
  return s;
}

// The parameter a SURFACE names.
SYM_PTR surface_param(const MSTRING& name) {
  SYM_PTR s = FIND_SYM_P(name.view());
  if (s == nullptr) SYNTAXERROR(name + " doesn't exist. " + "It can't be a surface variable.");
  if (!MATCH_SPECIAL(s, SP_MODELPARAM))
    SYNTAXERROR(name + " isn't a model parameter. " + "It can't be a surface variable.");
  return s;
}

REDUCE_PTR new_reduce(SYM_PTR reduceee, SYM_PTR reducorr) {
  REDUCE_PTR r = static_cast<REDUCE_PTR>(std::calloc(1, sizeof(REDUCE_TYPE)));
  r->REDUCEEE = reduceee;
  r->REDUCORR = reducorr;
  return r;
}

// The grouped names of the WITH list being read: how many stand in ( )
// groups and how many in [ ] groups, kept as flags change so the size of
// the expansion is known at each name.
struct group_counts {
  int32_t paren = 0;
  int32_t bracket = 0;
};

void count_record(group_counts& c, WITH_PTR r, int delta) {
  if (!r->INCOMB) return;
  if (r->BRACKET) c.bracket += delta;
  else c.paren += delta;
}

// Runs of one WITH entry with its groups expanded: each ( ) name doubles
// them, the [ ] names of the list add one run per name after the first.
int64_t expanded_runs(const group_counts& c) {
  if (c.paren >= 31) return int64_t(1) << 31;
  return (int64_t(1) << c.paren) * (c.bracket > 0 ? c.bracket : 1);
}

// withname: the record of the named parameter takes the list's flags.
void update_param_in_with(std::unordered_map<SYM_PTR, WITH_PTR>& recs, group_counts& counts,
                          SYM_PTR s, const MSTRING& name, bool in_group, bool bracket) {
  auto it = recs.find(s);
  // A parameter of another model's statement is visible from a nested one.
  if (it == recs.end()) cannot_reduce(name);
  WITH_PTR r = it->second;
  count_record(counts, r, -1);
  r->REDUCE = false;
  r->INCOMB = in_group;
  r->BRACKET = bracket;
  count_record(counts, r, +1);
  if (expanded_runs(counts) > MAX_WITH_RUNS)
    SYNTAXERROR(MSTRING("The groups of a WITH list may expand to at most ") + DECIMAL_STR(MAX_WITH_RUNS) +
                " runs");
}

bool is_entry(STATE_TYPE k) { return k == _FULL || k == _REDUCE || k == _WITH; }

}  // namespace

// runlist -> { ( FULL | REDUCE reducelist | WITH withlist ) [ surface ] [ THEN stats END ] }
void RUNLIST() {
  MODEL_PTR m = CURM;
  m->RUNLIST = nullptr;
  RUNLIST_PTR last = nullptr;
  while (is_entry(NEXT())) {
    STATE_TYPE kind = NEXT();
    MAKERUNLIST(m->RUNLIST, last, RUNNUMBER);
    RUNLIST_PTR entry = last;
    EATTOK();
    WITH_PTR w = nullptr;
    bool grouped = false;
    if (kind == _REDUCE) REDUCELIST(entry->REDUC);
    else if (kind == _WITH) WITHLIST(entry->REDUC, w, grouped);
    SURFACE_LIST(entry);
    entry->STAT = THEN_RUNLIST(false);
    if (grouped) EXPANDRUNLIST(last, RUNNUMBER, w);
    DISPOSE_WITH_LIST(w);
  }
}

void MAKERUNLIST(RUNLIST_PTR& HEAD, RUNLIST_PTR& LAST, int32_t& N) {
  RUNLIST_PTR r = static_cast<RUNLIST_PTR>(std::calloc(1, sizeof(RUNLIST_TYPE)));
  if (LAST != nullptr) LAST->NEXT = r;
  else HEAD = r;
  LAST = r;
  N = N + 1;
  r->NUMB = N;
}

// reducelist -> { name = r [,] }
void REDUCELIST(REDUCE_PTR& R) {
  REDUCE_PTR tail = nullptr;
  for (REDUCE_PTR t = R; t != nullptr; t = t->NEXT) tail = t;
  while (NEXT() == _IDENT) {
    REDUCE_PTR r = new_reduce(nullptr, nullptr);
    if (tail != nullptr) tail->NEXT = r;
    else R = r;
    tail = r;
    MATCH(_IDENT);
    r->REDUCEEE = named_param(CURTOK.TEXT, " Cannot REDUCE it");
    MATCH(_EQUAL);
    r->REDUCORR = PARSE_SCALAR_SYM();
    OPTCOMMA();
  }
}

// withlist -> { name [,] | ( name { [,] name } ) [,] | [ name { [,] name } ] [,] }
void WITHLIST(REDUCE_PTR& R, WITH_PTR& W, bool& GROUPED) {
  W = GENERATE_WITH_LIST();
  std::unordered_map<SYM_PTR, WITH_PTR> recs;
  for (WITH_PTR r = W; r != nullptr; r = r->NEXT) recs[r->P] = r;
  group_counts counts;
  bool in_group = false, bracket = false;
  GROUPED = false;
  for (;;) {
    STATE_TYPE k = NEXT();
    if (k == _OPAREN || k == _OBRACKET) {
      EATTOK();
      if (in_group) SYNTAXERROR("Cannot nest ( or [ in WITH lists");
      GROUPED = true;
      in_group = true;
      // Once a [ ] group is seen the list never returns to ( ) groups.
      if (k == _OBRACKET) bracket = true;
      continue;
    }
    if (k != _IDENT) break;
    MATCH(_IDENT);
    MSTRING name = CURTOK.TEXT;
    SYM_PTR s = named_param(name, " cannot include it in a WITH list");
    update_param_in_with(recs, counts, s, name, in_group, bracket);
    if (in_group && NEXT() == _CPAREN) {
      if (bracket) SYNTAXERROR("Cannot mix () and [] in WITH lists");
      EATTOK();
      in_group = false;
    } else if (in_group && NEXT() == _CBRACKET) {
      if (!bracket) SYNTAXERROR("Cannot mix () and [] in WITH lists");
      EATTOK();
      in_group = false;
    }
    OPTCOMMA();
  }
  // A group still open when the names end lacks its ) or ].
  if (in_group) MATCH(bracket ? _CBRACKET : _CPAREN);
  WITH_TO_REDUCE(W, R, false);
}

// surface -> SURFACE ( name [ [,] name ] )
void SURFACE_LIST(RUNLIST_PTR& RL) {
  if (NEXT() != _SURFACE) return;
  EATTOK();
  RL->SLINE = CURTOK.LINENUM;
  MATCH(_OPAREN);
  MATCH(_IDENT);
  RL->SURX = surface_param(CURTOK.TEXT);
  if (NEXT() != _CPAREN) {
    OPTCOMMA();
    EATTOK();
    RL->SURY = surface_param(CURTOK.TEXT);
  }
  MATCH(_CPAREN);
}

// thenblock -> THEN stats END   (or, for the blocks around the likelihood, BEGIN stats END)
STATEMENT_PTR THEN_RUNLIST(bool ISBEGIN) {
  if (NEXT() != (ISBEGIN ? _BEGIN : _THEN)) return nullptr;
  EATTOK();
  STATEMENT_PTR list = GET_STATEMENTS();
  MATCH(_END, STATE_SET{_END} + STATEMENT_SET);
  return list;
}

// The runs a grouped WITH entry adds after itself (RL: the entry, then the
// last run added), each holding fixed the combination MAKESELECTION makes
// and every parameter the list did not name.
void EXPANDRUNLIST(RUNLIST_PTR& RL, int32_t& N, WITH_PTR W) {
  RUNLIST_PTR entry = RL;
  RUNLIST_PTR head = nullptr;  // unused: RL is never nil here
  while (MAKESELECTION(W)) {
    MAKERUNLIST(head, RL, N);
    RL->SURX = entry->SURX;
    RL->SURY = entry->SURY;
    RL->SLINE = entry->SLINE;
    RL->STAT = entry->STAT;
    WITH_TO_REDUCE(W, RL->REDUC, true);
  }
}

// scalar -> REAL literal | REAL scalar variable
SYM_PTR PARSE_SCALAR_SYM() {
  FUNC_PTR f = nullptr;
  PARSE_EXPR(f);
  bool plain = f->FUNC == P_IDENT && f->V != nullptr && f->NARGS == 0 &&
               f->V->STYPE == S_REAL_ && f->V->SUBDEF == nullptr;
  if (!plain) SYNTAXERROR("Expected a number or scalar of type REAL");
  SYM_PTR s = f->V;
  std::free(f->ARG);
  std::free(f);
  return s;
}

WITH_PTR GENERATE_WITH_LIST() {
  WITH_PTR head = nullptr, tail = nullptr;
  MODEL_PTR m = CURM;
  for (int32_t i = 1; i <= m->NPARAM; i++) {
    MODEL_PARAM_PTR p = m->PARAMS[i];
    WITH_PTR r = INIT_WITH();
    r->NAME = SYMNAME(p->P);
    r->WREDUCE = p->TESTS;
    r->P = p->P;
    if (tail != nullptr) tail->NEXT = r;
    else head = r;
    tail = r;
  }
  return head;
}

void WITH_TO_REDUCE(WITH_PTR W, REDUCE_PTR& R, bool ALL) {
  R = nullptr;
  REDUCE_PTR tail = nullptr;
  for (WITH_PTR w = W; w != nullptr; w = w->NEXT) {
    if (!(w->REDUCE || (ALL && w->EBIT))) continue;
    REDUCE_PTR r = new_reduce(w->P, w->WREDUCE);
    if (tail != nullptr) tail->NEXT = r;
    else R = r;
    tail = r;
  }
}

// The next combination of the grouped parameters; false once every one has
// been made. The ( ) names form a binary counter whose lowest bit is the
// first of them in declaration order. The [ ] names form one more digit on
// top of it: with j of them fixed (always the first j in declaration order)
// the digit steps to j + 1, and wraps after the last but one name, so a
// [ ] group of k names gives k runs: the entry with all free, then the first
// name fixed, the first two, ... the first k - 1.
bool MAKESELECTION(WITH_PTR W) {
  bool carry = true;
  int32_t brackets = 0, fixed = 0;
  for (WITH_PTR r = FIRSTWITHELEMENT(W); r != nullptr; r = NEXTWITHELEMENT(r)) {
    if (r->BRACKET) {
      brackets++;
      if (r->EBIT) fixed++;
      continue;
    }
    if (carry) {
      r->EBIT = !r->EBIT;
      carry = !r->EBIT;
    }
  }
  if (!carry || brackets == 0) return !carry;
  int32_t seen = 0;
  for (WITH_PTR r = FIRSTWITHELEMENT(W); r != nullptr; r = NEXTWITHELEMENT(r)) {
    if (!r->BRACKET) continue;
    if (fixed + 1 < brackets) r->EBIT = seen <= fixed;  // one more of the first names
    else r->EBIT = false;                               // the digit wraps
    seen++;
  }
  return fixed + 1 < brackets;
}

WITH_PTR FIRSTWITHELEMENT(WITH_PTR W) {
  while (W != nullptr && !W->INCOMB) W = W->NEXT;
  return W;
}

WITH_PTR NEXTWITHELEMENT(WITH_PTR W) { return W == nullptr ? nullptr : FIRSTWITHELEMENT(W->NEXT); }

WITH_PTR INIT_WITH() {
  WITH_PTR r = new WITH_REC{};
  r->REDUCE = true;
  return r;
}

void DISPOSE_WITH_LIST(WITH_PTR& W) {
  while (W != nullptr) {
    WITH_PTR next = W->NEXT;
    delete W;
    W = next;
  }
}
