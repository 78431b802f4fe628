# Regenerates errors.case (python3 errors_case.py errors.case) from (name,
# program, message lines, line, column). Every expected text below was
# checked by hand against the grammar: the reported token is the last one
# looked at when the error was found, its line and column counted from the
# program text.
import sys
cases = []
def syn(name, prog, msg, tok, line, col, fname="p.zav", files=()):
    shown = " Error found at end of file" if tok is None else ' Error found while parsing "%s"' % tok
    out = [msg, shown, " line %d column %d in file %s" % (line, col, fname)]
    cases.append((name, prog, out, line, col, fname, files))
# notes: the lines after the list that say what it means in the help's words
def bad(name, prog, tok, line, col, expected, notes=()):
    out = ["Error: bad syntax, line %d column %d file p.zav" % (line, col),
           "Unexpectedly came to end of file" if tok is None else "The bad token is: " + tok,
           "One of the following was expected: "] + ["    " + e for e in expected] + list(notes)
    cases.append((name, prog, out, line, col, "p.zav", ()))
PARAM_NOTE = ("A PARAM term takes LOW =, HIGH =, START =, TEST = and FORM = in any order, "
              "then COVAR terms, then END")
Z = "ZAV\n%s\nEND\n"
FORMS = ["ADD", "DIVIDE", "EXCESS", "EXPADD", "FISHER", "FISHERINV", "INVADD", "INVERT", "INVLOGLIN",
         "INVMULTIPLY", "LOGISTIC", "LOGIT", "LOGLIN", "MULTIPLY", "NUMBER", "POWER", "POWEREXP"]
# the statement and its terms
bad("MODEL without RUN", Z % "  MODEL PARAM a END END", "END", 2, 21, ["RUN"])
bad("a comma after the likelihood needs BEGIN", Z % "  MODEL 1.0, RUN END", "RUN", 2, 14, ["BEGIN"])
bad("MODEL without its END", "ZAV\n  MODEL PARAM a END RUN FULL\n", None, 2, 29, ["END", "IDENTIFIER"])
bad("PARAM without END", Z % "  MODEL PARAM a FORM = LOGIT RUN FULL END", "RUN", 2, 30, ["COVAR", "END"],
    [PARAM_NOTE])
bad("an unknown distribution", Z % "  MODEL PDF NORMALL(1.0) END RUN END", "NORMALL", 2, 13, ["DIST FUNCTION"],
    ["DIST FUNCTION means a distribution name: see zav -h PDFS"])
bad("an unknown form", Z % "  MODEL PARAM a FORM = LOGGIT END RUN END", "LOGGIT", 2, 24,
    ["FORM"] + ["   " + f for f in FORMS], ["FORM means a parameter form name: see zav -h FORMS"])
bad("a distribution term with a parameter too many", Z % "  MODEL PDF NORMAL(1) 1 2 3 END RUN END", "3", 2, 27, ["END"])
syn("a term with five time values", Z % "  MODEL PDF NORMAL(1 2 3 4 5) END RUN END",
    "Wrong number of parameters. Called with 5, expected from 1 to 4", ")", 2, 29)
syn("a term without time values", Z % "  MODEL PDF NORMAL 1 2 END RUN END",
    "Wrong number of parameters. Called with 0, expected from 1 to 4", "1", 2, 20)
syn("a parameter declared twice", Z % "  MODEL PARAM a END + PARAM a END RUN END",
    '"a" exists and cannot be declared as a PARAM', "END", 2, 31)
syn("a parameter named like a setting", Z % "  MODEL PARAM MAXITER END RUN END",
    '"MAXITER" exists and cannot be declared as a PARAM', "END", 2, 23)
syn("an integer TEST value", Z % "  MODEL PARAM a TEST = 1 END RUN END",
    "Expected a number or scalar of type REAL", "END", 2, 26)
# run lists
syn("REDUCE of a variable", Z % "  x : REAL\n  MODEL PARAM a END RUN REDUCE x = 1.0 END",
    "x isn't a model parameter.  Cannot REDUCE it", "x", 3, 32)
syn("REDUCE of an unknown name", Z % "  MODEL PARAM a END RUN REDUCE zz = 1.0 END",
    "zz doesn't exists, so it can't be reduced", "zz", 2, 32)
syn("REDUCE to an integer literal", Z % "  MODEL PARAM a END RUN REDUCE a = 0 END",
    "Expected a number or scalar of type REAL", "END", 2, 38)
syn("REDUCE to a negated literal", Z % "  MODEL PARAM a END RUN REDUCE a = -1.0 END",
    "Expected a number or scalar of type REAL", "END", 2, 41)
syn("nested groups", Z % "  MODEL PARAM a END RUN WITH ((a)) END", "Cannot nest ( or [ in WITH lists", "(", 2, 31)
syn("( closed by ]", Z % "  MODEL PARAM a END RUN WITH (a] END", "Cannot mix () and [] in WITH lists", "]", 2, 32)
syn("[ closed by )", Z % "  MODEL PARAM a END RUN WITH [a) END", "Cannot mix () and [] in WITH lists", ")", 2, 32)
syn("a ( ) group after a [ ] group", Z % "  MODEL PARAM a END + PARAM b END RUN WITH [a] (b) END",
    "Cannot mix () and [] in WITH lists", ")", 2, 50)
bad("a group without its )", Z % "  MODEL PARAM a END + PARAM b END RUN WITH (a b FULL END", "FULL", 2, 49, [")"])
bad("a [ ] group without its ]", Z % "  MODEL PARAM a END RUN WITH [a END", "END", 2, 33, ["]"])
syn("WITH of a variable", Z % "  x : REAL\n  MODEL PARAM a END RUN WITH x END",
    "x isn't a model parameter.  cannot include it in a WITH list", "x", 3, 30)
syn("WITH of an unknown name", Z % "  MODEL PARAM a END RUN WITH zz END",
    "zz doesn't exists, so it can't be reduced", "zz", 2, 30)
syn("WITH of another model's parameter",
    Z % "  MODEL PARAM oa END RUN THEN\n    MODEL PARAM ib END RUN WITH oa END\n  END FULL END",
    "oa doesn't exists, so it can't be reduced", "oa", 3, 33)
syn("SURFACE of an unknown name", Z % "  MODEL PARAM a END RUN FULL SURFACE (zz) END",
    "zz doesn't exist. It can't be a surface variable.", "zz", 2, 39)
syn("SURFACE of a variable", Z % "  x : REAL\n  MODEL PARAM a END RUN FULL SURFACE (a x) END",
    "x isn't a model parameter. It can't be a surface variable.", "x", 3, 41)
# limits: the first block writes the model, the second includes it (it is
# parsed only after the first has run)
def generated(body):
    return ("ZAV\n  f : FILE\n  OPENWRITE(f, 'gen.zav')\n  WRITELN(f, 'MODEL 0')\n%s  CLOSE(f)\nEND\n"
            "ZAV\n  INCLUDE 'gen.zav'\nEND\n" % body)
# p6001 stands on line 6002 of gen.zav: "+ PARAM p6001 END", its END at column 15
syn("10,000 parameters in one model",
    generated("  FOR i = 1 TO 10000 DO WRITELN(f, '+ PARAM p', i, ' END') END\n  WRITELN(f, 'RUN FULL END')\n"),
    "Too many parameters in one MODEL: at most 6000", "END", 6002, 15, "gen.zav")
# the 13th grouped name would make 8192 runs: p13 at column 51 of
# "RUN WITH ( p1 p2 ... p20) END" (p1..p9 take 3 columns each, p10.. 4)
syn("a WITH group of 20 names",
    generated("  FOR i = 1 TO 20 DO WRITELN(f, '+ PARAM p', i, ' END') END\n"
              "  WRITE(f, 'RUN WITH (')\n  FOR i = 1 TO 20 DO WRITE(f, ' p', i) END\n  WRITELN(f, ') END')\n"),
    "The groups of a WITH list may expand to at most 4096 runs", "p13", 22, 51, "gen.zav")

with open(sys.argv[1], "w") as f:
    f.write("# Syntax errors of the MODEL statement, its terms and its run list: each\n")
    f.write("# message with its token, line and column, status 1, and the error-position\n")
    f.write("# file (-af) naming the file and the same line and column (the included\n# file's, for an error inside an INCLUDE file).\n")
    for name, prog, out, line, col, fname, files in cases:
        erk = fname[:-len(".zav")] + ".erk"
        f.write("\n=== %s\n$ -q -af p.zav\n<<< p.zav\n%s>>> stdout\n%s\n>>> %s\n@DIR@/%s\n%d %d\n>>> status\n1\n"
                % (name, prog, "\n".join(out), erk, fname, line, col))
