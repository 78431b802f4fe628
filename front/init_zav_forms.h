// Name tables shared by the scanner, the parser, the likelihood code, the
// plot writer and the help: the parameter forms of MODEL parameters
// (FORM_INFO), the data-function modes of the data parts (DATF_STR) and the
// gnuplot plot styles a CURVE's WITH string may begin with (WITH_INFO).
// Only names, codes and texts live here; what a form computes, how a mode
// combines rows and how a style is plotted belong to their modules.
#pragma once
#include <cstdint>

// Parameter forms. Code 15 is named NUMBER in program text. FORM_HAZARD marks
// a HAZARD term's multiplier and has no name row.
enum FORM_TYPES : uint8_t {
  FORM_UDF = 0,
  FORM_ADD = 1,
  FORM_DIVIDE = 2,
  FORM_EXCESS_ = 3,
  FORM_EXPADD = 4,
  FORM_FISHER = 5,
  FORM_FISHERINV = 6,
  FORM_INVADD = 7,
  FORM_INVERT = 8,
  FORM_INVLOGLIN = 9,
  FORM_INVMULTIPLY = 10,
  FORM_LOGISTIC = 11,
  FORM_LOGIT = 12,
  FORM_LOGLIN = 13,
  FORM_MULTIPLY = 14,
  FORM_REAL = 15,
  FORM_POWER = 16,
  FORM_POWEREXP = 17,
  FORM_HAZARD = 18,
  FORM_END = 19
};

constexpr FORM_TYPES FORM_FIRST = FORM_ADD;
constexpr FORM_TYPES FORM_LAST = FORM_POWEREXP;

// A set of forms: bit k stands for form code k.
using FORM_TYPE_SET = uint32_t;
// The forms a program may name: 1..17.
constexpr FORM_TYPE_SET FORM_SET = ((FORM_TYPE_SET(1) << (FORM_LAST + 1)) - 1) & ~FORM_TYPE_SET(1);

// A parameter form's name (at most 11 characters) and its default bounds,
// each coded -2 minus infinity, -1 the number -1, 0 zero, 1 one, 2 plus
// infinity.
struct FORM_INFO_REC {
  const char* NAME;
  int8_t MINV;
  int8_t MAXV;
};

// Indexed 1..17 by form code; row 0 is an empty filler.
extern const FORM_INFO_REC FORM_INFO[FORM_LAST + 1];

// Data-function modes of the data parts DATA, PDATA, LEVEL and LEVELDELTA;
// a part carries its mode in the low byte of its SUBFUNC.
enum DATF_TYPES : uint8_t {
  DATF_UDF = 0,
  DATF_SUMLL = 1,
  DATF_SUM = 2,
  DATF_SUMMATION = 3,
  DATF_PROD = 4,
  DATF_PRODUCT = 5,
  DATF_END = 6
};

// The mode names (at most 9 characters), indexed 1..5 by mode code; row 0 is
// an empty filler.
extern const char* const DATF_STR[DATF_END];

// A gnuplot plot style: its name (at most 14 characters), whether a 3-D
// curve may use it, and how many expressions beyond the 2 (2-D) or 3 (3-D)
// coordinates it needs at least (MINE) and uses at most (MAXE).
struct WITH_INFO_REC {
  const char* NAME;
  bool THREEOK;
  uint8_t MINE;
  uint8_t MAXE;
};

constexpr int WITH_LAST = 18;
// Indexed 1..18 in table order (a WITH string takes the first row whose name
// begins it, so "lines" comes before "linespoints"); row 0 is an empty filler.
extern const WITH_INFO_REC WITH_INFO[WITH_LAST + 1];
