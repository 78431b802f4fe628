# Regenerates errors.case (python3 errors_case.py errors.case) from (name, program, message lines,
# line, column). Every expected text below was checked by hand against the
# program: the reported token is the last one looked at when the error was
# found, its line and column counted from the program text.
import sys
BAD_EXPR_SET = ["-", "NFUNCTION", "BFUNCTION", "CMPLX FUNCTION", "TRUE", "FALSE", "IDENTIFIER"]
STMT_END_SET = ["DATA", "MODEL", "PMODEL", "PLOT", "MULTIPLOT", "PROCEDURE", "FUNCTION", "INCLUDE",
                "PFOR", "FOR", "IF", "REPEAT", "WHILE", "PBEGIN", "BEGIN", "CONTINUE", "BREAK",
                "EXIT", "PROFILEBEGIN", "PROFILENEXT", "END", "IDENTIFIER"]
cases = []
def syn(name, prog, msg, tok, line, col):
    shown = " Error found at end of file" if tok is None else ' Error found while parsing "%s"' % tok
    out = [msg, shown, " line %d column %d in file p.zav" % (line, col)]
    cases.append((name, prog, out, line, col))
# notes: the lines after the list that say what it means in the help's words
def bad(name, prog, tok, line, col, expected, notes=()):
    out = ["Error: bad syntax, line %d column %d file p.zav" % (line, col),
           "Unexpectedly came to end of file" if tok is None else "The bad token is: " + tok,
           "One of the following was expected: "] + ["    " + e for e in expected] + list(notes)
    cases.append((name, prog, out, line, col))
Z = "ZAV\n%s\nEND\n"
# scanner
syn("unclosed single quote", Z % "  x = 'abc", "Unclosed ' at end of a line or file", "=", 2, 5)
syn("unclosed double quote", Z % '  x = "abc', 'Unclosed " at the end of a line or file', "=", 2, 5)
syn("unclosed comment", Z % "  x = 1 { never closed", "Unclosed comment at end of file", "1", 2, 7)
syn("bad number", Z % "  x = 1x2y", 'Bad number format found while scanning "1x2y"', "=", 2, 5)
bad("missing END at end of file", "ZAV\n  x = 1\n", None, 2, 8, STMT_END_SET)
bad("a semicolon is no separator", Z % "  x = 1;", ";", 2, 8, STMT_END_SET)
bad("an operator run that is no operator", Z % "  x = 1 => 2", "=>", 2, 9, STMT_END_SET)
bad("a character outside the language", Z % "  x = %", "%", 2, 7, BAD_EXPR_SET)
# expressions
bad("IF without THEN", Z % "  IF 1 < 2 x = 1 END", "x", 2, 12, ["THEN"])
syn("WHILE needs a boolean", Z % "  WHILE 1 DO END", "Boolean expression was expected ", "DO", 2, 11)
syn("undeclared name", Z % "  x = y + 1", '"y" must be previously declared for use here', "y", 2, 7)
syn("intrinsic without its argument", Z % "  x = SIN", "Wrong number of parameters. Called with 0, expected 1", "END", 3, 1)
syn("FINDMIN with one value", Z % "  x = FINDMIN u (1) u END", "Wrong number of parameters. Called with 1, expected from 2 to 5", ")", 2, 19)
syn("SIN of a string", Z % "  x = SIN('ab')", "Bad argument type to function SIN. Found:  STRING . Expected:  INTEGER REAL ", ")", 2, 15)
syn("NOT of a string", Z % "  x = NOT 'ab'", "Bad argument type to function NOTF. Found:  STRING . Expected:  BOOLEAN ", "ab", 2, 11)
syn("IF expression of mixed values", Z % "  x = IF TRUE THEN 1 ELSE TRUE END",
    "Bad argument type to IF. Found:  BOOLEAN INTEGER . Expected:  BOOLEAN INTEGER REAL COMPLEX STRING ", "END", 2, 32)
syn("a number and a string do not add", Z % "  x = 1 + 'a'",
    "Bad argument type to function ADD. Found:  CHAR INTEGER . Expected:  BOOLEAN INTEGER REAL COMPLEX STRING ", "END", 3, 1)
bad("a keyword is no variable name", Z % "  begin = 1", "=", 2, 9, STMT_END_SET)
bad("a variable hides the intrinsic of its name", Z % "  SIN = 1\n  x = SIN(1)", "(", 3, 10, STMT_END_SET)
# Numbers widen to COMPLEX only with other numbers: a character (or a string,
# a boolean) among them would reach a numeric evaluator.
syn("DELTA of a number and a character", Z % "  x = DELTA(1, 'a')",
    "Bad argument type to function DELTA. Found:  CHAR INTEGER . Expected:  CHAR BOOLEAN INTEGER REAL COMPLEX STRING ", ")", 2, 19)
bad("IF expression without ELSE", Z % "  x = IF TRUE THEN 1 END", "END", 2, 22, ["ELSE"])
bad("the word IDENTIFIER starts no factor", Z % "  x = IDENTIFIER", "IDENTIFIER", 2, 7, BAD_EXPR_SET)
bad("a mode name that is none", Z % "  x = DATA FORM = BAD 1 END", "BAD", 2, 19, ["DATA FORM"],
    ["DATA FORM means a data-function mode: SUMLL, SUM, SUMMATION, PROD or PRODUCT"])
bad("a DATA mode clause before its BEGIN block", Z % "  x = DATA FORM = SUM BEGIN n = 1 END n END", "BEGIN", 2, 23, BAD_EXPR_SET)
bad("a second DATA block needs BEGIN", Z % "  x = DATA 1, 2 END", "2", 2, 15, ["BEGIN"])
bad("a missing closing parenthesis", Z % "  x = (1 + 2", "END", 3, 1, [")"])
syn("an intrinsic cut off by the end of the file", "ZAV\n  x = SIN\n",
    "Wrong number of parameters. Called with 0, expected 1", None, 2, 10)
bad("an operand cut off by the end of the file", "ZAV\n  x = 1 +\n", None, 2, 10, BAD_EXPR_SET)
# declarations and assignments
syn("element of an unknown array", Z % "  a[1] = 2", 'Subscripted variable "a" doesn\'t exist', "[", 2, 4)
syn("FILE formal by value", Z % "  PROCEDURE p(f: FILE) END", "FILE arguments must be VAR parameters", "FILE", 2, 18)
syn("subscript on a scalar", Z % "  n : INTEGER\n  x = n[1]", '"n" is not an array and cannot be subscripted', "[", 3, 8)
bad("one subscript of two", Z % "  a : REAL[1 TO 2, 1 TO 2]\n  x = a[1]", "]", 3, 10, BAD_EXPR_SET)
syn("real subscript", Z % "  a : REAL[1 TO 3]\n  a[1.0] = 2", "Non-integer subscripts found for variable a. Type was REAL", "]", 3, 8)
syn("a character into a REAL", Z % "  y = 2.5\n  y = 'a'", "Can't assign value of type CHAR to variable of type REAL", "END", 4, 1)
syn("a procedure as a value", Z % "  PROCEDURE p END\n  x = p", "Bad type assigned in statement", "END", 4, 1)
syn("assigning a constant", Z % "  PI = 3", "Can't assign to constant PI", "END", 3, 1)
syn("array into a scalar", Z % "  a : REAL[1 TO 3]\n  x : REAL = a", "Cannot assign an array variable/function to scalar x", "END", 4, 1)
syn("arrays of other dimensions", Z % "  a : REAL[1 TO 3]\n  b : REAL[1 TO 3, 1 TO 2] = a",
    "Wrong number of dimensions assigning b an array variable/function . Expected 2, found 1", "END", 4, 1)
syn("arrays of other bounds", Z % "  a : REAL[1 TO 3, 1 TO 4]\n  b : REAL[1 TO 3, 0 TO 4] = a",
    "Bad subscripts assigning b an array variable/function . dimension 2  b range: 0 to 4. Found: 1 to 4.", "END", 4, 1)
syn("literal to a VAR formal", Z % "  PROCEDURE p(VAR b: INTEGER) END\n  p(1)", "Arg passed to VAR parameter b is not an identifier", ")", 3, 6)
syn("constant to a VAR formal", Z % "  PROCEDURE p(VAR b: INTEGER) END\n  p(MAXINT)", "Arg passed to VAR parameter b is a constant", ")", 3, 11)
syn("INTEGER to a VAR REAL formal", Z % "  PROCEDURE p(VAR b: REAL) END\n  n : INTEGER\n  p(n)",
    "Arg n passed to VAR parameter b is the wrong type.  It must be REAL", ")", 4, 6)
syn("string to a REAL formal", Z % "  FUNCTION f(a: REAL): REAL RETURN = a END\n  x = f('abc')",
    "Incompatable arg (type STRING) passed for arg number 1.  Type REAL was expected", ")", 3, 14)
syn("ragged list", Z % "  m : INTEGER[1 TO 2, 1 TO 2] = [[1, 2] [3]]", "Incorrect number of dimensions in DATAARRAY.  Found 2 expected 3", "]", 2, 43)
syn("ragged list one level down", Z % "  m = [[[1, 2] [3, 4]] [[5] [6]]]", "Incorrect number of dimensions in DATAARRAY.  Found 1 expected 2", "]", 2, 32)
syn("a list is typed by all its elements", Z % "  m : INTEGER[1 TO 2] = [1, 2.5]", "Can't assign value of type REAL to variable of type INTEGER", "]", 2, 32)
syn("a list of a number and a character", Z % "  m : INTEGER[1 TO 2] = [1, 'a']",
    "Bad argument type to DATAARRAY. Found:  CHAR INTEGER . Expected:  CHAR BOOLEAN INTEGER REAL COMPLEX STRING ", "]", 2, 32)
syn("a whole array into one element", Z % "  a : REAL[1 TO 2]\n  b : REAL[1 TO 2]\n  a[1] = b",
    "Cannot assign an array variable/function to an element of a", "END", 5, 1)
syn("FOR over a nested list", Z % "  FOR x = [[1, 2] [3, 4]] DO END", "Cannot assign an array variable/function to scalar x", "]", 2, 25)
syn("a function in its own formal list", Z % "  FUNCTION f(x: INTEGER[1 TO f]): INTEGER RETURN = 1 END",
    "Couldn't determine the type for symbol f", "f", 2, 30)
syn("bound from a local variable", Z % "  n = 3\n  a : REAL[1 TO n]", "Array bounds may use only constants and STATIC variables", "]", 3, 18)
syn("real bound", Z % "  a : REAL[1 TO 2.5]", "Array bounds must be INTEGER. Type was REAL", "]", 2, 20)
syn("STATIC formal", Z % "  PROCEDURE p(x: STATIC REAL) END", "Formal parameter x cannot be STATIC", "STATIC", 2, 18)
# statements
syn("a PREASSIGN needs a statement", Z % "  x = PREASSIGN 1, 2 END", "Unknown statement beginning 1", "1", 2, 17)
bad("FOR without DO", Z % "  FOR i = 1 TO 3 x = i END", "x", 2, 18, ["DO"])
bad("REPEAT without UNTIL", Z % "  REPEAT x = 1 END", "END", 2, 16,
    STMT_END_SET[:12] + ["UNTIL"] + STMT_END_SET[12:20] + ["IDENTIFIER"])
bad("a FUNCTION without its type", Z % "  FUNCTION f RETURN = 1 END", "RETURN", 2, 14, [":"])
bad("a type that is none", Z % "  x : FOO", "FOO", 2, 7, ["INTEGER", "REAL", "BOOLEAN", "STRING", "CHAR", "FILE"])
bad("INCLUDE of a character literal", Z % "  INCLUDE 'a'", "a", 2, 11, ["QUOTED STR"])
syn("STEPS of a real", Z % "  FOR i = 1 TO 10 STEPS 2.0 DO END", "STEPS variable must be integer", "DO", 2, 29)
syn("STEPS over an INTEGER variable", Z % "  n : INTEGER\n  FOR n = 1 TO 10 STEPS 2 DO END", "FOR variable (n) with STEPS must be type REAL", "DO", 3, 27)
syn("PROFILEBEGIN size of a real", Z % "  PROFILEBEGIN (2.5) END", "Integer expression was expected for PROFILE size", ")", 2, 20)
bad("a user function is no statement", Z % "  FUNCTION f: REAL RETURN = 1 END\n  f", "END", 4, 1, ["="])
# form variables
syn("DERIVATIVE over an INTEGER", Z % "  n : INTEGER\n  x = DERIVATIVE n = 1, n^2 END", "Can't assign value of type REAL to variable of type INTEGER", "n", 3, 18)
syn("INTEGRATE over a constant", Z % "  x = INTEGRATE PI (0, 1) PI END", "Can't assign to constant PI", "PI", 2, 17)
bad("DERIVATIVE without its variable", Z % "  x = DERIVATIVE 1 END", "1", 2, 18, ["IDENTIFIER"])
syn("INTEGRATE over a data variable", Z % "  DATA x FIELD 1 END\n  y = INTEGRATE x (0, 1) x END",
    "Can't use data variable x as the variable of INTEGRATE", "x", 3, 17)
syn("SUMMATION over a REAL", Z % "  y = 1.5\n  x = SUMMATION y (1, 3) y END", "Can't assign value of type INTEGER to variable of type REAL", "y", 3, 17)

with open(sys.argv[1], "w") as f:
    f.write("# Syntax errors of the scanner, expressions, declarations, statements and\n")
    f.write("# special forms: each message with its token, line and column, status 1, and\n")
    f.write("# the error-position file (-af) naming the file and the same line and column.\n")
    for name, prog, out, line, col in cases:
        f.write("\n=== %s\n$ -q -af p.zav\n<<< p.zav\n%s>>> stdout\n%s\n>>> p.erk\n@DIR@/p.zav\n%d %d\n>>> status\n1\n"
                % (name, prog, "\n".join(out), line, col))
