// The statement and topic blocks of the help: fixed reference cards for the
// statements, the HAZARD clause and the number formats, and the table of
// topics that ZAVHELP walks in order. A block is data: its lines, nil-ended,
// "" for an empty line; the generated parts (lists drawn from the tables)
// are named by their routine in help.cpp.
#include "help/help.h"

namespace {

// Supplies the wording of the help topics and the table that leads to it. Each block is an array
// of string pointers, and a HELP_TOPICS row ties a topic name, and sometimes a second name, to a
// block, to a print routine or to both. The blocks are local to this file, so other code reaches
// them through the table. A block carries no length: its closing nullptr is the only end mark, and
// text added after it would not be shown. Cards refer to one another by topic name, so renaming a
// row also means changing the cards that mention it.
const char* const ZAV_LINES[] = {"", "ZAV", "  <statements>", "END", nullptr};

// The WITH examples must agree with the models that are really built. Two names in ( ) give every
// combination of keeping or leaving out, 2 x 2 = 4 models. Two names in [ ] give only 2: the full
// one, then one without p2. By the same rule [p2, p3, p4] gives 3 models: all names, without p2,
// and without p2 and p3.
const char* const MODEL_LINES[] = {
    "",
    "Specifies a model with parameters to maximize:",
    "MODEL",
    "  [BEGIN <statements> END] {executed before each iteration}",
    "  <expression>             {the likelihood}",
    "  [BEGIN <statements> END] {executed after each likelihood}",
    "RUN [THEN <statements> END]",
    "  FULL                     {all params free}",
    "  REDUCE p1=p2 ...         {constrain parameter p1 to p2, etc}",
    "  REDUCE p3=c  ...         {constrain parameter p3 to constant c, etc}",
    "  WITH   p1, p2 ...        {includes only p1, p2 ... in model}",
    "  WITH   p1 (p2, p3) p4    {creates 4 models including parameters:}",
    "                           {p1 p2 p3 p4,  p1 p2 p4,  p1 p3 p4,  p1 p4}",
    "  WITH   p1 [p2, p3] p4    {creates 2 models including parameters:}",
    "                           {p1 p2 p3 p4,  p1 p3 p4}",
    "                           {k names in [ ] give k models: none of them fixed,}",
    "                           {then the first 1, 2 ... k-1 in declaration order}",
    "END",
    "",
    "With optional THEN <statements> END clause:",
    "RUN THEN <statements> END         {statements executed for each model}",
    "  FULL  THEN <statements> END     {statements executed after this model}",
    "  REDUCE p1=c ... THEN <statements> END",
    "END",
    nullptr};

// The sample lines show the ways a variable gets its value: read from a field, read and then
// transformed, or computed from earlier variables with no FIELD at all. For v3, a field value of 2
// becomes 2.0001. For v2, a value of 0 passes KEEPIF v2 < 100 but meets DROPIF v2 = 0, which is
// why the example needs both clauses.
const char* const DATA_LINES[] = {
    "",
    "DATA names the fields to read from each observation of the input file and transforms them:",
    "DATA",
    "  v1  FIELD 1",
    "  v2  FIELD 4 KEEPIF v2 < 100  DROPIF v2 = 0 ...",
    "  v3  FIELD 5 = v3 + 0.0001",
    "  v4  = v1^2 + v2",
    "END",
    "",
    "With optional LINE clause",
    "DATA",
    "  v1  FIELD 1 LINE 2   {takes v1 from 2nd line of each observation}",
    "END",
    nullptr};

// The forms grow from a plain IF to a full chain. In the last form a single END closes the whole
// chain, however many ELSEIF parts it has.
const char* const IF_LINES[] = {
    "",
    "IF runs one group of statements or another, depending on a condition:",
    "IF bexpr1 THEN <statements> END",
    "IF bexpr1 THEN <statements> ELSE <statements> END",
    "IF bexpr1 THEN",
    "  <statements>",
    "ELSEIF bexpr2 THEN",
    "  <statements> ...",
    "...",
    "ELSE",
    "  <statements>",
    "END",
    nullptr};

const char* const BEGIN_LINES[] = {"", "BEGIN <statements> END", nullptr};

// The condition stands after the body, which is why the text promises at least one run. TRUE ends
// this loop, the opposite of WHILE, where TRUE keeps it going.
const char* const REPEAT_LINES[] = {
    "",
    "REPEAT <statements> UNTIL <bexpr>",
    "  <statements> run again and again, at least once, until the boolean",
    "  expression <bexpr> evaluates to TRUE",
    nullptr};

// Needs its own END, unlike REPEAT, whose UNTIL closes the statement.
const char* const WHILE_LINES[] = {
    "",
    "WHILE <bexpr> DO <statements> END",
    "  as long as the boolean expression <bexpr> is TRUE, <statements> are",
    "repeatedly exectued",
    nullptr};

// STEP and STEPS differ by one letter but mean different things: STEP 2 adds 2 on each pass, while
// STEPS 2 divides the range into two steps. A size found by division need not be whole, as with 0
// TO 1 in 4 steps, which fits the REAL only remark on that form. The bracketed list form needs no
// arithmetic, so it takes values of any type.
const char* const FOR_LINES[] = {
    "",
    "FOR runs its statements a given number of times:",
    "FOR <v> = <expr1> TO <expr2> DO <statements> END",
    "  <v> (REAL or INTEGER) incriments from <expr1> to <expr2>",
    "FOR <v> = <expr1> TO <expr2> STEP <expr3> DO <statements> END",
    "  <v> (REAL or INTEGER) incriments with step size <expr3>",
    "FOR <v> = <expr1> TO <expr2> STEPS <expr3> DO <statements> END",
    "  <v> (REAL only) incriments from <expr1> to <expr2> in <expr3> steps",
    "FOR <v> = [expr1, expr2, ...] DO <statements> END",
    "  <v> (any type) traverses through the expr list",
    nullptr};

// Covers calling a procedure as well as defining one. The list of intrinsic procedures is left to
// the separate PROCEDURES topic, whose routine prints it, so the command quoted here depends on
// that row keeping its name.
const char* const PROCEDURE_LINES[] = {
    "A procedure carries out an action and takes zero or more parameters,",
    "for example HALT or WRITELN(\"The answer is\", answer, \".\")",
    "Type zav -h PROCEDURES for a list of intrinsic procedures",
    "",
    "User defined procedures",
    "PROCEDURE <name> <statements> END",
    "PROCEDURE <name>(<arg>:<type> . . .) <statements> END",
    "PROCEDURE <name>(VAR <arg>:<type> . . .) <statements> END",
    "  <arg> is the formal name of the argument within the procedure",
    "  <type> is a type (INTEGER, REAL, etc.)",
    "  VAR passes the variable to the procedure so it can be modified for the caller",
    nullptr};

// The forms build on each other: value only, type only, both, then the same for arrays. Array
// bounds are written as c1 TO c2 for each dimension, so x:real[1 TO 4, 1 TO 10] has 4 x 10 = 40
// elements.
const char* const ASSIGNMENT_LINES[] = {
    "",
    "Assignment statements define variables and change values of the varaibles",
    " <v> = <expr>    {e.g. x = 23 + y^2}",
    " <v>:<type>      {Defines <v> as a specific type e.g. x:BOOLEAN}",
    " <v>:<type> = <expr>   {forces <v> to a particular type e.g. x:real = 2}",
    " <v>:<type>[c1 TO c2, ...]  {defines an array.  E.g. x:real[1 TO 4, 1 TO 10]}",
    " <v>:<type>[c1 TO c2, ...] = <expr>  {defines and initializes an array}",
    nullptr};

const char* const INCLUDE_LINES[] = {
    "INCLUDE reads another file into the program text at this point:",
    "INCLUDE <name>     # <name> is a file name",
    nullptr};

// Names the same three loops as the CONTINUE card; a new kind of loop would have to be added to
// both.
const char* const BREAK_LINES[] = {"BREAK exits the current FOR, REPEAT, or WHILE statement", nullptr};

const char* const CONTINUE_LINES[] = {
    "CONTINUE skips to the next iteration of the the current FOR, REPEAT,",
    "or WHILE statement",
    nullptr};

// The numbered placeholders run through the whole syntax, and the lines under "where" explain them
// by number, so both halves must be changed together. An index has two forms: an INTEGER one such
// as i = 1 TO 10, and a REAL one such as x (0, 10, 101), which asks for 101 points from 0 to 10.
// The BY clause repeats the choice for the second index, and a 3d plot then needs at least 3
// plotted values instead of 2.
const char* const CURVE_LINES[] = {
    "CURVE writes one 2d or 3d curve to the plot file (see PLOT):",
    "CURVE [KEY <sexpr1> | WITH <sexpr2> | AXES <sexpr3> . . .]",
    "  <ivar> = <iexp1> TO <iexp2> | <rvar> (<exp1>, <exp2>, [<iexp3>])",
    "  [ BY <ivar2> = <iexp4> TO <iexp5> | BY <rvar> (<exp3>, <exp4>, <iexp6>) ]",
    "     <expr7> <expr8> [<expr9> . . .] [<sexpr4> . . .]",
    "END",
    " where:",
    "  <sexpr1> is the title of the curve in the plot's key",
    "  <sexpr2> is a gnuplot WITH string with its options, e.g. WITH \"linespoints\"",
    "     Help is available for WITH",
    "  <sexpr3> names the axes: \"x1y1\", \"x1y2\", \"x2y1\" or \"x2y2\", e.g. AXIS \"X1Y2\"",
    "  <ivar> is an INTEGER index running from <iexp1> to <iexp2> (<ivar2>: <iexp4> to <iexp5>), or else",
    "  <rvar> is a REAL index from <exp1> to <exp2> in <iexp3> points (BY: <exp3>, <exp4>, <iexp6>)",
    "  the BY clause adds the second index of a 3d plot",
    "  <expr7> <expr8> ... are the plotted values: at least 2 for 2d and 3 for 3d plots",
    "  <sexpr4> ... are optional strings appended to the gnuplot PLOT command",
    nullptr};

// The order described here matters to the user: PLOTFILE() opens the file first, then PLOT
// encloses the CURVE statements. When several plots share a page, MULTIPLOT goes around the PLOT
// statements.
const char* const PLOT_LINES[] = {
    "PLOT sets up one 2d or 3d plot for the CURVE statements inside it:",
    "PLOT [(<sexpr . . .)] <statements> END",
    "  the optional strings are written to the plot file before the plot,",
    "  the statements usually hold one or more CURVE...END statements,",
    "  the plot file must be opened before PLOT...END, with the",
    "  procedure PLOTFILE(), and several plots can share one page",
    "  through the MULTIPLOT statement",
    nullptr};

// One card serves two topic names, PROFILEBEGIN and PROFILENEXT, because neither is of use without
// the other. Three PROFILENEXT calls in a block store three times, in successive elements of
// PROFILE, so the optional size should be at least the number of calls expected.
const char* const PROFILE_LINES[] = {
    "PROFILEBEGIN <statements> END",
    "PROFILEBEGIN(iexpr) <statements> END",
    "  the time taken by the statements is measured:",
    "  each PROFILENEXT closes the running time stamp and stores the time",
    "  in the next element of the REAL array PROFILE",
    "  the optional <iexpr> sets the largest size of PROFILE",
    "  and each PROFILENEXT increases PROFILE_INDEX",
    nullptr};

// The last line is a heading for a list that is not in this block. The WITH row also names
// help_topic_with_list for that, so the lines have to be printed before the routine runs, and the
// heading has to stay last.
const char* const WITH_LINES[] = {
    "WITH <string>  is an optional clause to the CURVE command",
    "  the string starts with a gnuplot plot style, followed by its options",
    " E.g.  WITH \"lines linetype 1 pointtype 3\"",
    " valid gnuplot WITH types are",
    nullptr};

// The two numbers are a grid, across first and then down: MULTIPLOT (2, 3) gives a page 2 plots
// wide and 3 high, with room for 6.
const char* const MULTIPLOT_LINES[] = {
    "MULTIPLOT puts several plots on one page; the PLOT statements inside it fill it:",
    "MULTIPLOT (<iexpr1, iexpr2) <statements> END",
    "  <iexpr1> is the number of plots across (x-direction),",
    "  <iexpr2> the number of plots down (y-direction),",
    "  the statements usually hold PLOT...END statements,",
    "  and the plot file must be opened first (PLOTFILE())",
    nullptr};

const char* const EXIT_LINES[] = {"EXIT leaves a procedure or function (or program).", nullptr};

// The END words close different things: each COVAR has its own, and the final one closes the PDF,
// as its remark says. Which distributions accept the clause is not listed here; PRINT_PDF_INFO
// states it for each type from the HASHAZ field.
const char* const HAZARD_LINES[] = {
    "",
    "Some PDFs permit a HAZARD specification to follow the intrinsic parameter(s)",
    "The form is:",
    "The form is: HAZARD <covarlist>",
    "For example:",
    "PDF NORMAL(t) mu, sigma",
    "  HAZARD COVAR age   PARAM b_age   LOW=-2 HIGH=2 START=0 END",
    "         COVAR agesq PARAM b_agesq LOW=-2 HIGH=2 START=0 END",
    "END {pdf}",
    nullptr};

// Bytes 230 and 248 are the micro and degree signs of the console code page
// the number reader accepts; they are written as single bytes.
const char* const NUMBER_LINES[] = {
    "Supported number formats:",
    " x, -x --> integer;   x.x, -x.x --> real.  These can have these suffixes:",
    "   symbol name            symbol  name              symbol name",
    "   da    (deka)  10^1     d      (deci)   10^-1",
    "   h     (hecto) 10^2     c, %   (centi)  10^-2",
    "   k     (kilo)  10^3     m      (milli)  10^-3     Ki    (kibi)  2^10 ",
    "   M     (mega)  10^6     u, " "\xE6" "   (micro)  10^-6     Mi    (Mebi)  2^20",
    "   G     (giga)  10^9     n      (nano)   10^-9     Gi    (Gibi)  2^30",
    "   T     (tera)  10^12    p      (pico)   10^-12    Ti    (Tebi)  2^40",
    "   P     (peta)  10^15    f      (femto)  10^-15    Pi    (Pebi)  2^50",
    "   E     (exa)   10^18    a      (atto)   10^-18    Ei    (Exbi)  2^60",
    "   Z     (zeta)  10^21    z      (zepto)  10^-21",
    "   Y     (yotta) 10^24    y      (yocto)  10^-24",
    " xEy, xE-y, x.xEy, x.xE-y (also with - prefix) --> real",
    " 0Rv, -0Rv (v is string of IVXLCDM (roman numerals) --> integer",
    " xXy, -xXy (x is base 2 to 36, y is char set of base) --> integer",
    " x:y:z, x:y:z, x:y:z.z, x:y:z.z, x:y, x:y.y (error checked 24hr) --> real hours",
    "   (AM and PM suffixes on previous line is 12hr error checked time",
    " xHy'z\", xHy'z.z\", xHy', xHy.y' (convert HMS/DMS) --> real hours",
    " x`y'z\", x`y'z.z\", x`y', x`y.y', x`, x.x` (convert DMS) --> real radians",
    " x'y\", x'y.y\", x', x.x', x\", x.x\" (convert DMS) --> real radians",
    " x" "\xF8" "y'z\", x" "\xF8" "y'z.z\", x" "\xF8" "y', x" "\xF8" "y.y', x" "\xF8" ", x.x" "\xF8"
    " (convert DMS) --> real radians",
    " x_y/z (fraction x + y/z; y, z positive integers) --> real",
    " xDyMzY, xMyDzY, xYyMzD (calendar date) --> integer Julian day",
    " xmmmy (e.g. 30jun1961) --> integer julian day",
    "  note: <ALT>+230 gets " "\xE6" " and <ALT>+248 gets " "\xF8",
    nullptr};

}  // namespace

// Columns: NAME, NAME2, LINES, PRINT. The order is the order of matching.
const HELP_TOPIC HELP_TOPICS[] = {
    {"ZAV", nullptr, ZAV_LINES, nullptr},
    {"MODEL", nullptr, MODEL_LINES, nullptr},
    {"DATA", nullptr, DATA_LINES, nullptr},
    {"IF", nullptr, IF_LINES, nullptr},
    {"BEGIN", nullptr, BEGIN_LINES, nullptr},
    {"STATEMENTS", nullptr, nullptr, PRINTSTATEMENTS},
    {"REPEAT", nullptr, REPEAT_LINES, nullptr},
    {"WHILE", nullptr, WHILE_LINES, nullptr},
    {"FOR", nullptr, FOR_LINES, nullptr},
    {"PROCEDURE", nullptr, PROCEDURE_LINES, nullptr},
    {"ASSIGNMENT", nullptr, ASSIGNMENT_LINES, nullptr},
    {"FUNCTION", nullptr, nullptr, help_topic_function},
    {"INCLUDE", nullptr, INCLUDE_LINES, nullptr},
    {"BREAK", nullptr, BREAK_LINES, nullptr},
    {"CONTINUE", nullptr, CONTINUE_LINES, nullptr},
    {"CURVE", nullptr, CURVE_LINES, nullptr},
    {"PLOT", nullptr, PLOT_LINES, nullptr},
    {"PROFILEBEGIN", "PROFILENEXT", PROFILE_LINES, nullptr},
    {"WITH", nullptr, WITH_LINES, help_topic_with_list},
    {"MULTIPLOT", nullptr, MULTIPLOT_LINES, nullptr},
    {"EXIT", nullptr, EXIT_LINES, nullptr},
    {"FUNCTIONS", nullptr, nullptr, help_topic_functions},
    {"SYMBOLS", "SYMBOL", nullptr, help_topic_symbols},
    {"PROCEDURES", nullptr, nullptr, help_topic_procedures},
    {"FORMS", nullptr, nullptr, help_topic_forms},
    {"HAZARD", nullptr, HAZARD_LINES, nullptr},
    {"PDFS", nullptr, nullptr, help_topic_pdfs},
    {"NUMBER", "NUMBERS", NUMBER_LINES, nullptr},
};
// The table has no end row, so code that walks it needs this count. Taking it from the array size
// keeps it right when rows are added or removed; the 28 rows here give 28. It has to stand in this
// file, after the table, where the full array type is known. A walker must also allow for null
// fields, since many rows have no second name and some have no lines or no routine.
const int HELP_TOPIC_COUNT = int(sizeof HELP_TOPICS / sizeof HELP_TOPICS[0]);
