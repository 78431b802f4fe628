// The statement interpreter (module stments).
//
// - stments_run.cpp: RUN_STATEMENTS, the loop over a statement list with the
//   control statements (IF, REPEAT, WHILE, FOR in its four styles, blocks,
//   PROFILEBEGIN/PROFILENEXT, BREAK/CONTINUE/EXIT), user procedure calls and
//   the -dx execution trace.
// - stments_assign.cpp: assignment statements and the element-level copy and
//   comparison that loops, sorting and the model runner use.
// - stments_proc.cpp: the intrinsic procedures (EXECUTE_CALLIPROC): files,
//   directories, dates and times, EXEC, HALT, SEED, SLEEP, symbol dumps.
// - stments_io.cpp: WRITE, WRITELN, PRINT, PRINTLN, WRITEPLOT, WRITEPLOTLN,
//   READ and READLN.
// - stments_calc.cpp: EXECUTE_AN_EXPRESSION (calculator mode).
//
// Callers: the parse-and-run drivers (each ZAV block, the -e text, calculator
// expressions), user functions (their bodies), the likelihood loops and the
// model runner (PREITER, POSTITER, THEN and POST_RUN blocks), VSORT and the
// model's result objects (DO_ASSIGN_S, DO_COMPARE_S). RUN_STATEMENTS runs per
// data row for per-row blocks: it allocates nothing and looks nothing up by
// name.
#pragma once
#include <cstdint>

#include "front/init_zav.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "platform/mstring.h"

// ---------------------------------------------------------------- statements

// Runs a list (nil: X_OK). PARALLEL marks a PBEGIN block; it changes nothing.
XRESULT RUN_STATEMENTS(STATEMENT_PTR S, bool PARALLEL);
void EXECUTE_AN_EXPRESSION(FUNC_PTR F);

XRESULT EXECUTE_IF(FUNC_PTR COND, STATEMENT_PTR S_THEN, STATEMENT_PTR S_ELSE, int32_t LINE);
XRESULT EXECUTE_REPEAT(FUNC_PTR UNTIL, STATEMENT_PTR BODY, int32_t LINE);
XRESULT EXECUTE_WHILE(FUNC_PTR COND, STATEMENT_PTR BODY, int32_t LINE);
// The FOR statement's fields X, FOR_INIT (the list in FOR_ARRAY style),
// STYLE, FOR_END, FOR_STEP (step or step count), SFOR and PFOR.
XRESULT EXECUTE_FOR(SYM_PTR X, FUNC_PTR INIT, FOR_STYLE STYLE, FUNC_PTR END, FUNC_PTR STEP,
                    STATEMENT_PTR BODY, bool PFOR, int32_t LINE);
// Stops the run with "FOR loop step size is zero" when the step is 0.
void CHECKSTEP(double STEP);
XRESULT EXECUTE_PROFILEBEGIN(STATEMENT_PTR BODY, FUNC_PTR SIZE, int32_t LINE);
XRESULT EXECUTE_PROFILENEXT(int32_t LINE);
// Calls the user procedure PROC with the actual arguments of CALL.
XRESULT EXECUTE_CALLUPROC(SYM_PTR PROC, FUNC_PTR CALL, int32_t LINE);

// ---------------------------------------------------------------- assignment

XRESULT EXECUTE_ASSIGNMENT(ASS_PTR A, int32_t LINE);
// Evaluates F into elements FIRST..LAST of TARGET (again for each element),
// converted to the target's type; a data variable takes only DATA_IDX.
void DO_ASSIGN(SYM_PTR TARGET, POSINT FIRST, POSINT LAST, FUNC_PTR F);
// TARGET[I] := SOURCE[J], converted to the target's type; strings whole.
void DO_ASSIGN_S(SYM_PTR TARGET, POSINT I, SYM_PTR SOURCE, POSINT J);
// True when A[I] < B[J] (strings byte-wise, complex by real then imaginary
// part).
bool DO_COMPARE_S(SYM_PTR A, POSINT I, SYM_PTR B, POSINT J);
// Fills TARGET from the nested list LIST: the list's k-th element on
// dimension D, starting at linear position START; STRIDE is the one given by
// the enclosing level (0 at the top, called with START 1 and D 1).
void ASSIGN_DATAARRAY(SYM_PTR TARGET, SUBDEF_PTR BOUNDS, FUNC_PTR LIST, POSINT START, POSINT D,
                      POSINT STRIDE);

// ---------------------------------------------------------------- procedures

// Runs the intrinsic procedure of code PROC (IPR_TYPES) with the arguments
// of CALL; always X_OK.
XRESULT EXECUTE_CALLIPROC(uint8_t PROC, FUNC_PTR CALL, int32_t LINE);

// ---------------------------------------------------------------- write, read

// WRITE and its kin: every argument's text followed by WRITEDELIMITER; a
// FILE argument switches the file. LINEEND adds a line end at the end. A
// whole array stops the run ("Can't write a whole array: " + name).
void DO_WRITE(FILE_PTR F, FUNC_PTR CALL, bool LINEEND);
// READ and READLN into the variables of CALL; a FILE argument switches the
// file. LINEEND skips the rest of the line at the end.
void DO_READ(FILE_PTR F, FUNC_PTR CALL, bool LINEEND);
// The next token of F: delimiters (any character of DELIMS) are skipped,
// across lines too; the token ends at a delimiter (consumed) or before a line
// end; at most 255 characters are kept.
MSTRING GET_READ_TOKEN(TEXT_FILE& F, const MSTRING& DELIMS);
// Stops the run with "Unexpected end of file in READ/READLN statement" when F
// is at its end.
void TESTREADEOF(TEXT_FILE& F);
