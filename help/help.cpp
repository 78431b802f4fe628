// The help dispatcher and the generated lists. ZAVHELP, called by the driver
// once per -h/-H keyword, tests the keyword against the topics (in the order
// of HELP_TOPICS), then the rows of PART_INFO, DF_INFO, FORM_INFO, IFN_INFO
// and IPR_INFO, then the symbol table, and prints each match; when nothing
// matched it prints the general help. The lists (parts, statements,
// functions, procedures, forms, distributions, plot styles) are generated
// from those tables here.
#include "help/help.h"

#include <cstdio>

#include "front/hardware.h"
#include "front/init_zav_ifn.h"
#include "front/symbolt.h"
#include "numeric/strlib.h"

void help_put(std::string_view s) {
  if (!s.empty()) std::fwrite(s.data(), 1, s.size(), stdout);
}

void help_line(std::string_view s) {
  help_put(s);
  std::fputc('\n', stdout);
}

namespace {

// The first w characters of name followed by blanks.
void put_padded(std::string_view name, size_t w) {
  if (name.size() >= w) {
    help_put(name.substr(0, w));
    return;
  }
  help_put(name);
  for (size_t k = name.size(); k < w; ++k) std::fputc(' ', stdout);
}

void put_int(int n) { std::fprintf(stdout, "%d", n); }

// One row of the plot-style list: the quoted name and how many CURVE
// expressions the style takes in 2-D and, where it may, in 3-D.
void print_with_row(const WITH_INFO_REC& w) {
  MSTRING q("\"");
  q += w.NAME;
  q += "\"";
  put_padded(q.view(), 18);
  help_put("Uses ");
  put_int(w.MINE + 2);
  if (w.MAXE != w.MINE) {
    help_put(" to ");
    put_int(w.MAXE + 2);
  }
  if (w.THREEOK) {
    help_put(" (2d) or ");
    put_int(w.MINE + 3);
    if (w.MAXE != w.MINE) {
      help_put(" to ");
      put_int(w.MAXE + 3);
    }
    help_line(" (3d) CURVE exprs");
  } else {
    help_line(" CURVE exprs (2d only)");
  }
}

}  // namespace

void PRINTPARTS() {
  for (int p = PART_FIRST; p <= PART_LAST; ++p) {
    put_padded(PART_INFO[p], 15);
    if (p % 5 == 0 && p < PART_LAST) help_line();
  }
}

void PRINTSTATEMENTS() {
  help_line();
  help_line("Help is available for the following statements:");
  help_line("ASSIGNMENT   BEGIN BREAK  CONTINUE   CURVE  DATA       EXIT   FOR");
  help_line("FUNCTION     IF    MODEL  MULTIPLOT  PLOT   PROCEDURE");
  help_line("PROFILEBEGIN PROFILENEXT  REPEAT     WHILE");
  help_line();
}

// ---------------------------------------------------------------- generated topics

void help_topic_function() {
  help_line("function/expressions that return a value are");
  help_line();
  PRINTPARTS();
  help_line();
}

void help_topic_with_list() {
  for (int k = 1; k <= WITH_LAST; ++k) print_with_row(WITH_INFO[k]);
}

void help_topic_functions() {
  help_line();
  help_line("The following simple functions are available:");
  help_line();
  for (int k = 1; k < IFN_END; ++k) PRINT_IFN_INFO(k, true);
}

void help_topic_symbols() { DUMP_SYM_TABLE_SEARCH("", TABLE, USERDEBUG); }

void help_topic_procedures() {
  help_line();
  help_line("Help is available on the following procedures:");
  help_line();
  for (int k = 1; k < IPR_END; ++k) PRINT_IPR_INFO(k, true);
}

void help_topic_forms() {
  help_line();
  help_line("Help is available on the following parameter forms:");
  help_line();
  for (int f = FORM_FIRST; f <= FORM_LAST; ++f) {
    put_padded(FORM_INFO[f].NAME, 15);
    if (f % 5 == 0) help_line();
  }
  help_line();
}

void help_topic_pdfs() {
  help_line("Help is available on the following PDF types:");
  int listed = 0;
  for (int d = DF_ALPHA; d < DF_END; ++d) {
    if (DF_INFO[d].SECRET) continue;
    put_padded(DF_INFO[d].NAME, 18);
    if (++listed % 4 == 0) help_line();
  }
  help_line();
}

// ---------------------------------------------------------------- general help

namespace {

void general_help() {
  help_line();
  help_line("Type zav -h <keyword> to match keywords exactly.");
  help_line("Type zav -H <keyword> to match partial keywords.");
  help_line();
  help_line(" zav -h ZAV gives a program outline.");
  help_line(" zav -h PROCEDURES lists procedures.");
  help_line(" zav -h PDFS lists PDF types.");
  help_line(" zav -h FORMS lists parameter forms.");
  help_line(" zav -h HAZARD gives an example of a hazard specification.");
  help_line(" zav -h SYMBOLS lists pre-defined variables.");
  help_line(" zav -h NUMBERS lists number formats.");
  help_line(" zav -h FUNCTIONS lists simple functions,");
  help_line("Help is available for the following types of functions/expressions:");
  PRINTPARTS();
  help_line();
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
        for (const char* const* l = topic.LINES; *l; ++l) help_line(*l);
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
    help_put("Symbol: ");
    DUMP_SYM(s, false);
    found = true;
  }

  if (!found) general_help();
  std::fflush(stdout);
}
