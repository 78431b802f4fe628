// The help dispatcher and the generated lists. ZAVHELP, called by the driver
// once per -h/-H keyword, tests the keyword against the topics (in the order
// of HELP_TOPICS), then the rows of PART_INFO, DF_INFO, FORM_INFO, IFN_INFO
// and IPR_INFO, then the symbol table, and prints each match; when nothing
// matched it prints a line naming the keyword and then the general help. The
// lists (parts, statements, functions, procedures, forms, distributions,
// plot styles) are generated from those tables here.
#include "help/help.h"

#include <cstdio>

#include "platform/hardware.h"
#include "front/init_zav_ifn.h"
#include "front/symbolt.h"
#include "platform/console.h"
#include "numeric/strlib.h"

namespace {

// The first w characters of name followed by blanks.
void put_padded(std::string_view name, size_t w) {
  if (name.size() >= w) {
    stdout_write(name.substr(0, w));
    return;
  }
  stdout_write(name);
  for (size_t k = name.size(); k < w; ++k) stdout_write(" ");
}


// One row of the plot-style list: the quoted name and how many CURVE
// expressions the style takes in 2-D and, where it may, in 3-D.
void print_with_row(const WITH_INFO_REC& w) {
  MSTRING q("\"");
  q += w.NAME;
  q += "\"";
  put_padded(q.view(), 18);
  stdout_write("Uses ");
  stdout_write(INT2STR(w.MINE + 2, 1));
  if (w.MAXE != w.MINE) {
    stdout_write(" to ");
    stdout_write(INT2STR(w.MAXE + 2, 1));
  }
  if (w.THREEOK) {
    stdout_write(" (2d) or ");
    stdout_write(INT2STR(w.MINE + 3, 1));
    if (w.MAXE != w.MINE) {
      stdout_write(" to ");
      stdout_write(INT2STR(w.MAXE + 3, 1));
    }
    stdout_line(" (3d) CURVE exprs");
  } else {
    stdout_line(" CURVE exprs (2d only)");
  }
}

}  // namespace

void PRINTPARTS() {
  for (int p = PART_FIRST; p <= PART_LAST; ++p) {
    put_padded(PART_INFO[p], 15);
    if (p % 5 == 0 && p < PART_LAST) stdout_line();
  }
}

void PRINTSTATEMENTS() {
  stdout_line();
  stdout_line("Help is available for the following statements:");
  stdout_line("ASSIGNMENT   BEGIN BREAK  CONTINUE   CURVE  DATA       EXIT   FOR");
  stdout_line("FUNCTION     IF    MODEL  MULTIPLOT  PLOT   PROCEDURE");
  stdout_line("PROFILEBEGIN PROFILENEXT  REPEAT     WHILE");
  stdout_line();
}

// ---------------------------------------------------------------- generated topics

void help_topic_function() {
  stdout_line("function/expressions that return a value are");
  stdout_line();
  PRINTPARTS();
  stdout_line();
}

void help_topic_with_list() {
  for (int k = 1; k <= WITH_LAST; ++k) print_with_row(WITH_INFO[k]);
}

void help_topic_functions() {
  stdout_line();
  stdout_line("The following simple functions are available:");
  stdout_line();
  for (int k = 1; k < IFN_END; ++k) PRINT_IFN_INFO(k, true);
}

void help_topic_symbols() { DUMP_SYM_TABLE_SEARCH("", TABLE, USERDEBUG); }

void help_topic_procedures() {
  stdout_line();
  stdout_line("Help is available on the following procedures:");
  stdout_line();
  for (int k = 1; k < IPR_END; ++k) PRINT_IPR_INFO(k, true);
}

void help_topic_forms() {
  stdout_line();
  stdout_line("Help is available on the following parameter forms:");
  stdout_line();
  for (int f = FORM_FIRST; f <= FORM_LAST; ++f) {
    put_padded(FORM_INFO[f].NAME, 15);
    if (f % 5 == 0) stdout_line();
  }
  stdout_line();
}

void help_topic_pdfs() {
  stdout_line("Help is available on the following PDF types:");
  int listed = 0;
  for (int d = DF_ALPHA; d < DF_END; ++d) {
    if (DF_INFO[d].SECRET) continue;
    put_padded(DF_INFO[d].NAME, 18);
    if (++listed % 4 == 0) stdout_line();
  }
  stdout_line();
}

// ---------------------------------------------------------------- general help

namespace {

void general_help() {
  stdout_line();
  stdout_line("Type zav -h <keyword> to match keywords exactly.");
  stdout_line("Type zav -H <keyword> to match partial keywords.");
  stdout_line();
  stdout_line(" zav -h ZAV gives a program outline.");
  stdout_line(" zav -h PROCEDURES lists procedures.");
  stdout_line(" zav -h PDFS lists PDF types.");
  stdout_line(" zav -h FORMS lists parameter forms.");
  stdout_line(" zav -h HAZARD gives an example of a hazard specification.");
  stdout_line(" zav -h SYMBOLS lists pre-defined variables.");
  stdout_line(" zav -h NUMBERS lists number formats.");
  stdout_line(" zav -h FUNCTIONS lists simple functions,");
  stdout_line("Help is available for the following types of functions/expressions:");
  PRINTPARTS();
  stdout_line();
  PRINTSTATEMENTS();
}

}  // namespace

// ---------------------------------------------------------------- dispatcher

void ZAVHELP(std::string_view keyword, bool partial) {
  const MSTRING key(keyword);
  auto matches = [&](const char* name) { return MATCH_STRING(key, MSTRING(name), partial); };
  bool found = false;

  for (int t = 0; t < HELP_TOPIC_COUNT; ++t) {
    const HELP_TOPIC& topic = HELP_TOPICS[t];
    if (matches(topic.NAME) || (topic.NAME2 && matches(topic.NAME2))) {
      if (topic.LINES)
        for (const char* const* l = topic.LINES; *l; ++l) stdout_line(*l);
      if (topic.PRINT) topic.PRINT();
      found = true;
    }
  }

  for (int p = PART_FIRST; p <= PART_LAST; ++p)
    if (matches(PART_INFO[p])) {
      PRINT_PART_INFO(p);
      found = true;
    }
  for (int d = DF_ALPHA; d < DF_END; ++d)
    if (matches(DF_INFO[d].NAME)) {
      PRINT_PDF_INFO(DF_TYPES(d));
      found = true;
    }
  for (int f = FORM_FIRST; f <= FORM_LAST; ++f)
    if (matches(FORM_INFO[f].NAME)) {
      PRINT_FORM_INFO(f);
      found = true;
    }
  for (int k = 1; k < IFN_END; ++k)
    if (matches(IFN_INFO[k].NAME)) {
      PRINT_IFN_INFO(k, false);
      found = true;
    }
  for (int k = 1; k < IPR_END; ++k)
    if (matches(IPR_INFO[k].NAME)) {
      PRINT_IPR_INFO(k, false);
      found = true;
    }

  if (partial) {
    // An empty keyword matched the SYMBOLS topic, which has just listed
    // every symbol: the list is not written a second time.
    if (!key.empty()) DUMP_SYM_TABLE_SEARCH(key.view(), TABLE, USERDEBUG);
    found = true;
  } else if (SYM_PTR s = FIND_SYM_P(key.view())) {
    stdout_write("Symbol: ");
    DUMP_SYM(s, false);
    found = true;
  }

  // A keyword with no entry of its own is named before the index, so the
  // index is not taken for that keyword's help; -h alone asks for the index.
  if (!found) {
    if (!keyword.empty()) {
      stdout_write("No help entry for ");
      stdout_write(keyword);
      stdout_line(".");
    }
    general_help();
  }
  stdout_flush();
}
