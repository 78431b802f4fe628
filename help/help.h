// The command-line help (-h, -H). The driver calls ZAVHELP once per keyword;
// ZAVHELP matches the keyword against the help topics, the names of the
// language's tables (expression parts, distributions, parameter forms,
// intrinsic functions and procedures) and the symbol table, and prints
// everything that matches, or, when nothing did, a line saying that the
// keyword has no entry and then the general help.
//
// The module is split by what it prints: help.cpp (the dispatcher, the
// generated lists, the general help), help_topics.cpp (the statement and
// topic blocks), help_elements.cpp (intrinsic functions and procedures,
// parameter forms, expression parts), help_pdfs.cpp (the distribution help
// and its notes) and help_formulas.cpp (the formula block of every
// distribution). Everything writes whole lines straight to standard output
// (stdout_write, stdout_line of platform/console.h).
#pragma once
#include <cstdint>
#include <string_view>

#include "front/init_zav.h"
#include "front/init_zav_df.h"
#include "front/init_zav_forms.h"

// Prints the help for one keyword (partial: match within names, for -H) and
// flushes standard output.
void ZAVHELP(std::string_view keyword, bool partial);

// ---------------------------------------------------------------- lists

// The 24 expression-part names, five to a line; the last line is left open.
void PRINTPARTS();
// The statements that have help, between empty lines.
void PRINTSTATEMENTS();

// ---------------------------------------------------------------- topics

// The help topics in the order ZAVHELP tests them. A topic has one or two
// keywords; either prints the one block.
// A block is its fixed lines (nil-ended; "" is an empty line), then what
// PRINT generates; either may be absent.
struct HELP_TOPIC {
  const char* NAME;
  const char* NAME2;           // a second keyword for the same block, or nil
  const char* const* LINES;    // the fixed lines, or nil
  void (*PRINT)();             // the generated part, or nil
};
extern const HELP_TOPIC HELP_TOPICS[];
extern const int HELP_TOPIC_COUNT;

// The generated topics (help.cpp).
void help_topic_function();
void help_topic_with_list();
void help_topic_functions();
void help_topic_symbols();
void help_topic_procedures();
void help_topic_forms();
void help_topic_pdfs();

// ---------------------------------------------------------------- elements

void PRINT_IFN_INFO(int I, bool BRIEF);  // I: 1..206
void PRINT_IPR_INFO(int I, bool BRIEF);  // I: 1..41
void PRINT_FORM_INFO(int F);             // F: 1..17
void PRINT_PART_INFO(int P);             // P: 1..24
void OPTIONAL_DATF(int D);               // D: a DATF_TYPES code
void PARAMEXAMPLE1();
void PARAMEXAMPLE2();
void QDFINFO();

// ---------------------------------------------------------------- distributions

void PRINT_PDF_INFO(DF_TYPES DF);
void PRINTTIMEINFO(DF_TYPES DF, uint8_t NTIME, bool DISC);
void PRINT_CONSTRAINT(PNAME_INFO_PTR NAMES, CONSTRAINT_TYPE C, PNAME_STR X, PCLASS_TYPE CLASS);

// The one-line notes the formula blocks share.
enum HELP_NOTE : uint8_t {
  NOTE_TEXT = 0,  // not a note: a line of its own text
  NOTE_GAMMA,
  NOTE_PHI,
  NOTE_PHI2,
  NOTE_Z,
  NOTE_ZPRIME,
  NOTE_DIGAMMA,
  NOTE_TRIGAMMA,
  NOTE_IGAMMA,
  NOTE_IBETA,
  NOTE_BETA,
  NOTE_INT,       // the text is the name that is rounded to an integer
  NOTE_SILER,     // the six-line legend of the Siler model
};
void GAMMANOTE();
void PHINOTE();
void PHINOTE2();
void ZNOTE();
void ZPRIMENOTE();
void DIGAMMANOTE();
void TRIGAMMANOTE();
void IGAMMANOTE();
void IBETANOTE();
void BETANOTE();
void INTNOTE(PNAME_STR name);
void SILEREXTRAINFO();

// One line of a formula block: a note, or (NOTE_TEXT) a line of text.
struct FORMULA_LINE {
  HELP_NOTE NOTE;
  const char* TEXT;
};
// A formula block: its printer's name and its lines (ended by a nil TEXT
// with NOTE_TEXT).
struct FORMULA_BLOCK {
  const char* PRINTER;
  const FORMULA_LINE* LINES;
};
// The formula block of each distribution code (aliases share one block);
// nil for DF_UNDEF.
const FORMULA_BLOCK* PDF_FORMULAS(DF_TYPES DF);
// Prints the formula block of DF.
void PRINT_PDF_FORMULAS(DF_TYPES DF);
