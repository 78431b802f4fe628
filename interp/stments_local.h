// What the files of the statement interpreter share among themselves (not
// part of its interface): the -dx trace writer and the stand-ins for the
// statements and procedures whose modules come later (stments_later.cpp).
#pragma once
#include <cstdint>

#include "front/init_zav.h"
#include "numeric/mstring.h"

// Writes the line number as bare digits followed by the text, as one line of
// standard output (the -dx trace).
void stments_trace(int32_t line, const char* text);
void stments_trace(int32_t line, const MSTRING& text);

// Statements of later modules: DATA, MODEL, PLOT, MULTIPLOT, CURVE.
XRESULT later_statement(STATEMENT_PTR s);
// Procedures of later modules (plot files and plots, the data-variable
// procedures, VSORT): true when code is one of them and was handed over.
bool later_procedure(uint8_t code, FUNC_PTR call, int32_t line);
