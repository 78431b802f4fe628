// The intrinsic procedures: EXECUTE_CALLIPROC dispatches a call statement by
// its procedure code. The small procedures live here (files, directories,
// dates and times, counters, EXEC, HALT, SEED, SLEEP, symbol dumps, the
// output and data file names); WRITE/READ and their kin are in
// stments_io.cpp; the plot, data-variable and sort procedures belong to
// their own modules (handed over in stments_modules.cpp).
//
// A failed file or directory operation is never fatal by itself: its I/O
// result goes through IOERRCHECK, which ends the run with the run-time error
// naming the operation and the file.
#include "front/init_zav.h"  // first: it tames <unistd.h>'s X_OK

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/hardware.h"
#include "front/init_zav_ifn.h"
#include "front/symbolt.h"
#include "platform/textfile.h"
#include "interp/errors.h"
#include "interp/files.h"
#include "interp/funct.h"
#include "interp/stments.h"
#include "interp/stments_local.h"
#include "numeric/mathlib.h"
#include "numeric/strlib.h"
#include "platform/zavend.h"

namespace {

// The I/O code (the codes of ERROR_STR) of a failed file or directory call.
// A missing file is 2, a missing directory (or a path through one) 3.
int16_t io_code(int e, bool directory) {
  switch (e) {
    case 0: return 0;
    case ENOENT: return directory ? 3 : 2;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case ENOMEM: return 8;
    case EBUSY: case EINVAL: return 16;
    case EXDEV: return 17;
    default: return 5;  // EACCES, EPERM, EEXIST, ENOTEMPTY, EISDIR, EROFS, ...
  }
}

int16_t os_result(int rc, bool directory) { return rc == 0 ? 0 : io_code(errno, directory); }

// A rename never replaces an existing file (that would lose its data): the
// target's existence is a refusal, code 5, as on the platforms whose rename
// refuses it. The kernel tests it atomically where the file system can; a
// file system that cannot gets the same test just before the rename.
int16_t rename_result(const MSTRING& from, const MSTRING& to) {
  errno = 0;
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return io_code(errno, false);
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) return 5;
  return os_result(std::rename(from.c_str(), to.c_str()), false);
}

// Argument k of a call, with the run-time test of its type (the parser
// counts the arguments of procedures but does not type them).
FUNC_PTR arg(FUNC_PTR call, int k) { return call->ARG[k].F; }

[[noreturn]] [[gnu::cold]] void bad_arg(uint8_t code, int k, const char* want) {
  run_error(MSTRING("Argument ") + DECIMAL_STR(k) + " to " + IPR_INFO[code].NAME + " must be " + want);
}

MSTRING string_arg(uint8_t code, FUNC_PTR call, int k) {
  FUNC_PTR a = arg(call, k);
  if (a->FTYPE != S_STRING && a->FTYPE != S_CHAR) bad_arg(code, k, "a STRING");
  return SFUNC(a);
}

int32_t integer_arg(uint8_t code, FUNC_PTR call, int k) {
  FUNC_PTR a = arg(call, k);
  if (a->FTYPE != S_INTEGER) bad_arg(code, k, "an INTEGER");
  return IFUNC(a);
}

TEXT_FILE& file_arg(uint8_t code, FUNC_PTR call, int k) {
  FUNC_PTR a = arg(call, k);
  if (a->FTYPE != S_FILE) bad_arg(code, k, "a FILE");
  return *FFUNC(a);
}

// INC and DEC: the INTEGER variable or element changes by one, wrapping.
void step_variable(uint8_t code, FUNC_PTR call, int32_t by) {
  FUNC_PTR a = arg(call, 1);
  if (a->FUNC != P_IDENT || a->V == nullptr || a->V->STYPE != S_INTEGER)
    bad_arg(code, 1, "an INTEGER variable");
  if (MATCH_SPECIAL(a->V, SP_CONST)) run_error(MSTRING("Can't assign to CONSTANT ") + SYMNAME(a->V));
  POSINT i = GET_IDX(a);
  data_written(a->V);
  PUT_I_VALUE(a->V, i, wrap_add(GET_I_VALUE(a->V, i), by));
}

// GETDATE, GETTIME and FILETIME: the parts of one clock reading (or of the
// file's time stamp) go into the variable arguments first..n, each by its
// variable's type.
void store_parts(uint8_t code, FUNC_PTR call, int first, const uint16_t* parts) {
  const char* p = IPR_INFO[code].NAME;
  for (int k = first; k <= call->NARGS; k++) {
    FUNC_PTR a = arg(call, k);
    if (a->FUNC != P_IDENT)
      data_error(MSTRING("Argument ") + DECIMAL_STR(k) + " to " + p + " was not a variable, it is " +
                 (a->FUNC < P_END ? PART_INFO[a->FUNC] : ""));
    SYM_PTR v = a->V;
    if (MATCH_SPECIAL(v, SP_CONST)) data_error(MSTRING("Argument ") + DECIMAL_STR(k) + "to " + p + " is a constant");
    POSINT i = GET_IDX(a);
    int32_t value = parts[k - first];
    data_written(v);
    switch (v->STYPE) {
      case S_INTEGER: PUT_I_VALUE(v, i, value); break;
      case S_REAL_: put_r_data(v, i, double(value)); break;
      case S_COMPLEX: PUT_CX_VALUE(v, i, CDEF(double(value), 0.0)); break;
      default: data_error(MSTRING("Invalid argument ") + DECIMAL_STR(k) + " to " + p);
    }
  }
}

void check_count(uint8_t code, FUNC_PTR call, int lo, int hi) {
  int n = call->NARGS;
  if (n < lo || n > hi)
    data_error(MSTRING("Expected ") + DECIMAL_STR(lo) + " to " + DECIMAL_STR(hi) + " arguments to " +
               IPR_INFO[code].NAME + ", found " + DECIMAL_STR(n));
}

void do_getdate(FUNC_PTR call) {
  check_count(IPR_GETDATE, call, 1, 3);
  uint16_t parts[3];
  GETDATEZAV(parts[0], parts[1], parts[2]);
  store_parts(IPR_GETDATE, call, 1, parts);
}

void do_gettime(FUNC_PTR call) {
  check_count(IPR_GETTIME, call, 1, 4);
  uint16_t parts[4];
  GETTIMEZAV(parts[0], parts[1], parts[2], parts[3]);
  store_parts(IPR_GETTIME, call, 1, parts);
}

void do_filetime(FUNC_PTR call) {
  check_count(IPR_FILETIME, call, 2, 7);
  MSTRING name = string_arg(IPR_FILETIME, call, 1);
  uint16_t parts[6];
  GETFILETIME(name.view(), parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
  store_parts(IPR_FILETIME, call, 2, parts);
}

void do_dumpsymbol(FUNC_PTR call) {
  FUNC_PTR a = arg(call, 1);
  if (a->FTYPE == S_STRING) {
    MSTRING pattern = SFUNC(a);
    DUMP_SYM_TABLE_SEARCH(pattern.view(), TABLE, USERDEBUG);
  } else {
    DUMP_SYM(a->V, USERDEBUG);
  }
}

void do_datafile(FUNC_PTR call) {
  MSTRING name = string_arg(IPR_DATAFILE, call, 1);
  SET_INTERNAL_S("DATAFILENAME", name.view(), SPSET(SP_STATIC));
  if (!EXISTS(name.view())) run_error(MSTRING("Can't find DATAFILE ") + name);
}

// SEED: the setting RANDOMSEED, bound once; the generator is reseeded from
// it before the next draw.
void do_seed(FUNC_PTR call) {
  static SYM_PTR randomseed = nullptr;
  int32_t seed = integer_arg(IPR_SEED, call, 1);
  if (randomseed == nullptr) randomseed = setting_sym("RANDOMSEED");
  if (randomseed != nullptr) PUT_I_VALUE(randomseed, 1, seed);
}

void open_file(uint8_t code, FUNC_PTR call) {
  TEXT_FILE& f = file_arg(code, call, 1);
  MSTRING name = string_arg(code, call, 2);
  FILE_STUFF(f, name.view(), code, true);
}

}  // namespace

XRESULT EXECUTE_CALLIPROC(uint8_t PROC, FUNC_PTR CALL, int32_t LINE) {
  if (DEBUG_X)
    stments_trace(LINE, MSTRING(": Call proc ") + (PROC < IPR_END ? IPR_INFO[PROC].NAME : "") + "()");
  if (run_module_procedure(PROC, CALL, LINE)) return X_OK;
  switch (PROC) {
    case IPR_CHDIR: {
      MSTRING name = string_arg(PROC, CALL, 1);
      IOERRCHECK(os_result(chdir(name.c_str()), true), "changing to directory ", name);
      break;
    }
    case IPR_CLOSE: FILE_STUFF(file_arg(PROC, CALL, 1), "", FS_CLOSE, true); break;
    case IPR_DATAFILE: do_datafile(CALL); break;
    case IPR_DEC: step_variable(PROC, CALL, -1); break;
    case IPR_DUMPSYM: do_dumpsymbol(CALL); break;
    case IPR_DUMPTAB: DUMP_SYM_TABLE_SEARCH("", TABLE, USERDEBUG); break;
    case IPR_ERASE_: {
      MSTRING name = string_arg(PROC, CALL, 1);
      IOERRCHECK(os_result(unlink(name.c_str()), false), "erasing file ", name);
      break;
    }
    case IPR_EXEC: {
      MSTRING program = string_arg(PROC, CALL, 1);
      MSTRING params = string_arg(PROC, CALL, 2);
      (void)DOCOMMAND(program.view(), params.view());
      break;
    }
    case IPR_FILETIME: do_filetime(CALL); break;
    case IPR_FINDQUIT: ZAV_FINDQUIT(); break;
    case IPR_FLUSH_: FILE_STUFF(file_arg(PROC, CALL, 1), "", FS_FLUSH, true); break;
    case IPR_GETDATE: do_getdate(CALL); break;
    case IPR_GETTIME: do_gettime(CALL); break;
    case IPR_HALT: ZAV_END(0);  // the end hooks flush every open file and standard output
    case IPR_INC: step_variable(PROC, CALL, 1); break;
    case IPR_MKDIR: {
      MSTRING name = string_arg(PROC, CALL, 1);
      IOERRCHECK(os_result(mkdir(name.c_str(), 0777), true), "creating directory ", name);
      break;
    }
    case IPR_OPENAPPND:
    case IPR_OPENREAD:
    case IPR_OPENWRITE: open_file(PROC, CALL); break;
    case IPR_OUTFILE: {
      MSTRING name = string_arg(PROC, CALL, 1);
      DO_OPEN_OUTFILE(name.view(), false);
      break;
    }
    case IPR_PRINT: DO_WRITE(&FOUT, CALL, false); break;
    case IPR_PRINTLN: DO_WRITE(&FOUT, CALL, true); break;
    case IPR_READ: DO_READ(&INPUT, CALL, false); break;
    case IPR_READLN: DO_READ(&INPUT, CALL, true); break;
    case IPR_RENAME: {
      MSTRING from = string_arg(PROC, CALL, 1);
      MSTRING to = string_arg(PROC, CALL, 2);
      IOERRCHECK(rename_result(from, to), "renaming file ", from + " to " + to);
      break;
    }
    case IPR_RMDIR: {
      MSTRING name = string_arg(PROC, CALL, 1);
      IOERRCHECK(os_result(rmdir(name.c_str()), true), "deleting directory ", name);
      break;
    }
    case IPR_SEED: do_seed(CALL); break;
    case IPR_SLEEP: ZAV_SLEEP(integer_arg(PROC, CALL, 1)); break;
    case IPR_WRITE_: DO_WRITE(&OUTPUT, CALL, false); break;
    case IPR_WRITELN: DO_WRITE(&OUTPUT, CALL, true); break;
    case IPR_WRITEPLOT: DO_WRITE(&FPLO, CALL, false); break;
    case IPR_WRITEPLOTLN: DO_WRITE(&FPLO, CALL, true); break;
    default: break;
  }
  return X_OK;
}
