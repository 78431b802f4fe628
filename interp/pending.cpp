// The parser's stand-ins for interpreter routines lived here until the
// evaluator and statement modules provided them; nothing is left, and the
// file can go.
