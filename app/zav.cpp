// The driver: start-up, the option scan, the usage text, the header line, the
// prompt for a missing program file, the hand-over to the parser and the
// shut-down (see zav.h). Everything the options set is a predefined setting
// or one of the command line's switches (both front/init_zav.h); the command-line-only modes
// (help, number report, version, a last -e/-ex text) end the program here.
#include "app/zav.h"

#include "platform/hardware.h"
#include "front/init_zav.h"
#include "front/parse.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "help/help.h"
#include "interp/files.h"
#include "platform/console.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"
#include "platform/zavend.h"

#include <cmath>

namespace {

constexpr const char* PROGRAM = "zav";

// The usage text, one entry per line (each written with a line end).
const char* const USAGE_TEXT[] = {
    "Usage: zav -v -p -i -I <path> -Sr -Sw -b -t -d<X> zavfile args",
    "  -v        iteration histories and other messages are written to the screen",
    "  -q        quiet--don't print header",
    "  -p        only parses the zav file",
    "  -i        runs zav interactively",
    "  -I <path> searches path for INCLUDE files",
    "  -b        batch mode--turns off interactive monitoring while solving",
    "  -Sr       read START values from restart files <name><m#>.<r#>",
    "  -Sw       writes START values to restart files <name><m#>.<r#>",
    "  -e <prog> execute command line argument as a program",
    "  -ex <exp> execute command line argument as an expression",
    "  -t        terminate solving MODEL when file <name>.trm exists",
    "  -d<X>     debugging: x execution, e echo, i integration, d data",
    "                       l likelihood, p parser, s symbol table",
    "  zavfile is the name of the program file",
    "  args are optional arguments to the program",
    "",
    "Usage: zav -h [name1 name2 . . . .]",
    "  help for PDFs, functions, symbols, parameter transforms ",
    "  -h matches words exactly, -H searches within words",
    "",
    "Usage: zav -pn n1 n2 . . . .",
    "  parses n's and returns values and type",
};

const SPECIAL_TYPE STATIC_SETTING = SPSET(SP_STATIC);

// The option table: each option and what it does. Options that take the
// next argument, or all the rest, are handled in the scan itself.
enum OPTION : uint8_t {
  OPT_NONE, OPT_D, OPT_B, OPT_Q, OPT_AF, OPT_I_PATH, OPT_HELP, OPT_HELP_PARTIAL, OPT_S, OPT_SR,
  OPT_SW, OPT_P, OPT_T, OPT_V, OPT_DP, OPT_DE, OPT_DS, OPT_DD, OPT_DI, OPT_DL, OPT_DX, OPT_I,
  OPT_VX, OPT_PN, OPT_E, OPT_EX
};

struct OPTION_ROW {
  const char* text;
  OPTION option;
};

const OPTION_ROW OPTIONS[] = {
    {"-d", OPT_D},   {"-b", OPT_B},   {"-q", OPT_Q},   {"-af", OPT_AF}, {"-I", OPT_I_PATH},
    {"-h", OPT_HELP}, {"-H", OPT_HELP_PARTIAL},       {"-S", OPT_S},   {"-Sr", OPT_SR},
    {"-Sw", OPT_SW}, {"-p", OPT_P},   {"-t", OPT_T},   {"-v", OPT_V},   {"-dp", OPT_DP},
    {"-de", OPT_DE}, {"-ds", OPT_DS}, {"-dd", OPT_DD}, {"-di", OPT_DI}, {"-dl", OPT_DL},
    {"-dx", OPT_DX}, {"-i", OPT_I},   {"-vx", OPT_VX}, {"-pn", OPT_PN}, {"-e", OPT_E},
    {"-ex", OPT_EX},
};

// Options are compared exactly, with case.
OPTION option_of(const MSTRING& a) {
  for (const OPTION_ROW& r : OPTIONS)
    if (a.view() == std::string_view(r.text)) return r.option;
  return OPT_NONE;
}

// What VALNUM makes of one argument.
struct NUMBER_READ {
  int32_t n = 0;
  double x = 0;
  SCOMPLEX c{};
  NUM_TYPE kind = IS_INT;
  bool ok = false;
};

NUMBER_READ read_number(const MSTRING& text) {
  NUMBER_READ r;
  VALNUM(text, r.n, r.x, r.c, r.kind, r.ok);
  return r;
}

// -pn: how VALNUM reads one argument.
void number_report(const MSTRING& arg) {
  const NUMBER_READ r = read_number(arg);
  // The quoted argument is written apart from the verdict, so a long
  // argument cannot push the verdict past the 255-character cut.
  console_write("\"");
  console_write(arg.view());
  MSTRING line = "\" is ";
  if (!r.ok) line += "bad";
  else if (r.kind == IS_INT) line += MSTRING("integer ") + INT2STR(r.n, 1);
  else if (r.kind == IS_REAL) line += MSTRING("real ") + REALSTRING(r.x, 15, 8);
  else line += MSTRING("complex ") + CXSTRING(r.c, 15, 8);
  console_line(line);
}

// The header line from one clock reading.
void write_header(uint16_t y, uint16_t mo, uint16_t d, uint16_t h, uint16_t mi, uint16_t s) {
  bool ok = true;
  int32_t jd = DMY2NDAYS(d, mo, y, ok);
  MSTRING line = MSTRING(PROGRAM) + " 2.2.16 " + OS + " " +
                 INT2STR(int32_t(std::lround(OSVERSION())), 1) + " (" + COMPILER + ") ";
  line += WEEKDAYNAME(DAY_OF_WEEK(jd));
  line += MSTRING(" ") + INT2STR(d, 1) + " " + MONTHNAME(mo) + " " + INT2STR(y, 1) + " ";
  line += PADINT(h, 2) + ":" + PADINT(mi, 2) + ":" + PADINT(s, 2);
  console_line(line);
}

bool zavfile_exists() { return FIND_SYM_P("ZAVFILE") != nullptr; }

// Asks for a program file until an existing one is named; an empty answer
// (or the end of standard input) ends the program.
void prompt_for_program() {
  for (;;) {
    console_write(MSTRING(PROGRAM) + " Program file to run? ");
    TF_FLUSH(OUTPUT);
    MSTRING answer;
    READALINE(answer);
    if (answer.empty()) ZAV_END(0);
    if (EXISTS(answer)) {
      SET_INTERNAL_S("ZAVFILE", answer, STATIC_SETTING);
      return;
    }
    console_line(MSTRING("  File ") + answer + " does not exist.  Try again.");
  }
}

}  // namespace

// ---------------------------------------------------------------- entry

int ZAV_MAIN(int argc, char** argv) {
  SET_PARAMS(argc, argv);
  ZAV_INIT_TRAPS();
  INIT_HARDWARE();
  INITIALIZE();
  READCONFIG();
  CLEANUP();
  DEINIT_HARDWARE();
  ZAV_END(0);
}

void INITIALIZE() {
  INIT_MATH();
  UNIQ_TEMP = 0;
  ISAPP = false;
  INIT_GLOBAL_TABLE();
  CREATE_INTERNAL_VARS();
  DO_COMMANDLINE();
  DO_OPEN_OUTFILE(GET_INTERNAL_S("OUTFILENAME"), true);
}

void DO_COMMANDLINE() {
  uint16_t y, mo, d, h, mi, s, hs;
  GETDATETIMEZAV(y, mo, d, h, mi, s, hs);
  const int32_t count = PARAMCOUNT();
  ARGCOUNT = count;  // what an -e text sees while the scan runs
  int32_t i = 1;
  COMMANDLINEEXE = 0;
  bool named = false;  // the program file was named: the rest is the program's
  while (i <= count && !named) {
    MSTRING arg = PARAMSTR(i);
    MSTRING next = PARAMSTR(i + 1);
    OPTION opt = option_of(arg);
    switch (opt) {
      case OPT_D: {
        const NUMBER_READ r = read_number(next);
        if (!r.ok || r.kind != IS_INT)
          USAGE(MSTRING("Couldn't set debug level: \"") + next + "\".");
        DEBUG = r.n;
        if (VERBOSE) console_line(MSTRING("Debug level = ") + INT2STR(DEBUG, 1));
        i += 2;
        continue;
      }
      case OPT_I_PATH:
        INCLUDEPATH = next;
        if (VERBOSE) console_line(MSTRING("Include path = ") + next);
        i += 2;
        continue;
      case OPT_HELP:
      case OPT_HELP_PARTIAL: {
        bool partial = opt == OPT_HELP_PARTIAL;
        if (i == count) ZAVHELP("", partial);
        for (int32_t k = i + 1; k <= count; ++k) ZAVHELP(PARAMSTR(k), partial);
        ZAV_END(0);
      }
      case OPT_PN:
        if (i == count) number_report(MSTRING());
        for (int32_t k = i + 1; k <= count; ++k) number_report(PARAMSTR(k));
        ZAV_END(0);
      case OPT_VX:
        console_line("zav2_2_16");
        TF_FLUSH(OUTPUT);
        ZAV_END(0);
      case OPT_E:
      case OPT_EX:
        if (i == count) {
          // No text follows: there is nothing to run, and it was the last argument.
          DO_OPEN_OUTFILE(GET_INTERNAL_S("OUTFILENAME"), true);
          ZAV_END(0);
        }
        COMMANDLINEEXE = i + 1;
        ERR.LINE = 0;
        ERR.COL = 0;
        DO_OPEN_OUTFILE(GET_INTERNAL_S("OUTFILENAME"), true);
        COMMANDLINEPARSER(opt == OPT_E);
        COMMANDLINEEXE = 0;
        if (i + 1 == count) ZAV_END(0);
        i += 2;
        continue;
      case OPT_B: BATCHMODE = true; break;
      case OPT_Q: QUIETMODE = true; break;
      case OPT_AF: ISAPP = true; break;
      case OPT_S:
        READSTARTFILE = true;
        WRITESTARTFILE = true;
        TERMFILE = true;
        VERBOSE = true;
        break;
      case OPT_SR: READSTARTFILE = !READSTARTFILE; break;
      case OPT_SW: WRITESTARTFILE = !WRITESTARTFILE; break;
      case OPT_P: SET_INTERNAL_B("PARSE_ONLY", true, STATIC_SETTING); break;
      case OPT_T: TERMFILE = !TERMFILE; break;
      case OPT_V: VERBOSE = !VERBOSE; break;
      case OPT_DP: DEBUG_P = !DEBUG_P; break;
      case OPT_DE: DEBUG_E = !DEBUG_E; break;
      case OPT_DS: DEBUG_S = true; break;
      case OPT_DD: DEBUG_D = true; break;
      case OPT_DI: INT_DEBUG = true; break;
      case OPT_DL: DEBUG_L = true; break;
      case OPT_DX: DEBUG_X = !DEBUG_X; break;
      case OPT_I: SET_INTERNAL_S("ZAVFILE", "", STATIC_SETTING); break;
      case OPT_NONE:
        // The program file; every later argument belongs to the program.
        if (zavfile_exists()) USAGE("Incorrect number of parameters");
        SET_INTERNAL_S("ZAVFILE", arg, STATIC_SETTING);
        named = true;
        break;
    }
    i += 1;
  }
  if (!QUIETMODE) write_header(y, mo, d, h, mi, s);
  ARGCOUNT = count - i + 1;
  if (!zavfile_exists()) prompt_for_program();
  SET_INTERNAL_S("ZAVFILEBASE", STRIPEXTENSION(GET_INTERNAL_S("ZAVFILE")), STATIC_SETTING);
}

void READCONFIG() {
  MSTRING name = GET_INTERNAL_S("ZAVFILE");
  if (!name.empty() && !EXISTS(name)) USAGE(MSTRING("Couldn't find program file ") + name);
  ERR.LINE = 0;
  ERR.COL = 0;
  PARSER(name);
}

// The output file, the plot script and the data file are closed first and
// standard output is only flushed: closing it first would lose the buffered
// tail of an output file that is standard output.
// A failed close of an output file is a failed write: the run-time fault
// names the file.
void CLEANUP() {
  for (TEXT_FILE* f : {&FOUT, &FPLO, &FDAT}) {
    if (!TF_IS_OPEN(*f)) continue;
    const bool writing = f->MODE == TF_WRITING;
    const MSTRING name = f->NAME;
    if (TF_CLOSE(*f) != 0 && writing) ZAV_WRITEFAULT(name, TF_LAST_WRITE_ERRNO());
  }
  TF_FLUSH_ALL();
}

void USAGE(std::string_view message) {
  console_line("");
  console_line(MSTRING("Error: ") + message);
  console_line("");
  for (const char* line : USAGE_TEXT) console_line(line);
  ZAV_END(ZAV_ERROR_STATUS);
}
