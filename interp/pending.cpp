// Stand-ins for the interpreter routines the parser calls, until the
// evaluator and statement modules provide them. Running a program ends with
// a clear run-time error; parsing alone (-p) works, because RUN_STATEMENTS
// under PARSE_ONLY only records each statement's position. IFUNC evaluates
// the constant integer expressions that array bounds use.
// unfinished: this file goes when interp/funct and interp/stments land.
