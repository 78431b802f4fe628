// The global text files and the file operations with an I/O test (see
// files.h). Callers: the driver (output file, shut-down), the source-file
// stack, the data reader, WRITE/PRINT/READ and the gnuplot output.
#include "interp/files.h"

#include "front/init_zav.h"
#include "front/symbolt.h"
#include "platform/console.h"
#include "platform/mstring.h"

TEXT_FILE FOUT;
TEXT_FILE FPLO;
TEXT_FILE FPLOTDAT;
TEXT_FILE FDAT;

void FILE_STUFF(TEXT_FILE& f, std::string_view name, uint8_t code, bool check) {
  int rc = 0;
  const char* text1 = nullptr;
  switch (code) {
    case FS_CLOSE: rc = TF_CLOSE(f); text1 = "closing FILE "; break;
    case FS_FLUSH: rc = TF_FLUSH(f); text1 = "flushing FILE "; break;
    case FS_OPENAPPEND:
      rc = TF_ASSIGN_OPEN(f, name, TF_OPEN_APPEND); text1 = "opening for appending FILE "; break;
    case FS_OPENREAD:
      rc = TF_ASSIGN_OPEN(f, name, TF_OPEN_READ); text1 = "opening for reading FILE "; break;
    case FS_OPENWRITE:
      rc = TF_ASSIGN_OPEN(f, name, TF_OPEN_WRITE); text1 = "opening for writing FILE "; break;
    default: return;
  }
  if (check) IOERRCHECK(int16_t(rc), text1, name);
}

void WRITE_FILE(TEXT_FILE& f, std::string_view s) {
  IOERRCHECK(int16_t(TF_WRITE(f, s)), "writing to a file", "");
}

void WRITELN_FILE(TEXT_FILE& f, std::string_view s) {
  IOERRCHECK(int16_t(TF_WRITELN(f, s)), "writing to a file", "");
}

void DO_OPEN_OUTFILE(std::string_view name, bool at_startup) {
  MSTRING fname(name);  // the setting below may hold the text the view points into
  SET_INTERNAL_S("OUTFILENAME", fname, SPSET(SP_STATIC));
  if (!at_startup) {
    if (VERBOSE) console_line(MSTRING("Opening OUTFILE ") + fname + " for writing");
    FILE_STUFF(FOUT, FOUT.NAME, FS_CLOSE, true);
  } else if (TF_IS_OPEN(FOUT)) {
    // The -e/-ex texts and the start-up each open the output file: one that
    // is open under the same name is kept, so what a text wrote stays.
    if (FOUT.NAME == fname) return;
    FILE_STUFF(FOUT, FOUT.NAME, FS_CLOSE, true);
  }
  FILE_STUFF(FOUT, fname, FS_OPENWRITE, true);
}
