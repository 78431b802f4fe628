// End-to-end case runner: runs the zav binary on the cases of one .case file,
// each in a fresh temporary directory, and compares standard output, the files
// the program wrote and the exit status with the expectations of the case.
//
// A .case file holds one or more cases; lines before the first case are
// comments. Markers begin a line:
//   === NAME            a new case
//   $ ARGS              the command line after "zav" (blanks split words;
//                       "..." and '...' quote; @DIR@ is the case directory)
//   % NAME=VALUE        an environment variable for the run (@DIR@ allowed)
//   <<< FILE            an input file written before the run; FILE "stdin" is
//                       standard input (otherwise /dev/null)
//   >>> stdout          expected standard output
//   >>> stderr          expected standard error (otherwise not compared)
//   >>> FILE            expected contents of a file the run leaves behind
//   >>> status          expected exit status on the next line (default 0)
//   >>> absent FILE     the run must leave no such file
//   >>> png FILE W H    the run must leave FILE, a well-formed PNG image
//                       (signature, chunk CRCs, IHDR first, IEND last) of
//                       W x H pixels
//   >>> gnuplot FILE    after the other checks the runner itself runs
//                       gnuplot (found along PATH) on FILE in the case
//                       directory: it must exit with status 0 and write
//                       nothing on its standard error
//   ! stdout PATH       standard output goes to PATH (/dev/full, say) and is
//                       not compared; "! stdout closed" starts it closed
//   ! stdin pipe        standard input is a pipe held open with nothing in it
//   ! kill SIG FILE     sends SIG (TERM, INT, HUP or QUIT) once the run has
//                       made FILE in its directory
//   ! sh COMMAND        runs COMMAND through /bin/sh -c in the case directory
//                       in place of zav ($ARGS is not used), with $ZAV the
//                       zav binary: the tools around zav run for real
//                       (timeout, a pipe into head, ulimit, a FIFO, two runs
//                       at once); the status, outputs and files are those of
//                       the command
// A marker written <<<! or >>>! means the text has no final line end; >>>~
// means each expected line is a regular expression for the whole line.
// Expected texts may use @DIR@ for the case directory.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct section {
  std::string marker;  // "<<<" or ">>>"
  bool no_final_eol = false;
  bool regex = false;
  std::string name;
  std::string text;
};

struct test_case {
  std::string name;
  int line = 0;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::vector<section> sections;
  std::vector<std::string> absent;
  std::vector<std::string> pngs;     // "FILE W H"
  std::vector<std::string> gnuplot;  // scripts
  int status = 0;
  std::string stdout_to;   // "" (compared), a path, or "closed"
  bool stdin_pipe = false;
  int kill_signal = 0;
  std::string kill_when;   // the file whose making sends kill_signal
  std::string shell;       // a command for /bin/sh in place of zav ("" none)
};

int signal_named(const std::string& n) {
  if (n == "TERM") return SIGTERM;
  if (n == "INT") return SIGINT;
  if (n == "HUP") return SIGHUP;
  if (n == "QUIT") return SIGQUIT;
  return 0;
}

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
  return s;
}

std::vector<std::string> split_args(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  bool have = false;
  char quote = 0;
  for (char c : s) {
    if (quote) {
      if (c == quote) quote = 0; else cur += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      have = true;
    } else if (c == ' ' || c == '\t') {
      if (have || !cur.empty()) out.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur += c;
    }
  }
  if (have || !cur.empty()) out.push_back(cur);
  return out;
}

std::vector<test_case> parse_cases(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << path << "\n";
    std::exit(2);
  }
  std::vector<test_case> cases;
  std::string line;
  section* cur = nullptr;
  int lineno = 0;
  while (std::getline(in, line)) {
    ++lineno;
    if (line.rfind("=== ", 0) == 0) {
      cases.emplace_back();
      cases.back().name = line.substr(4);
      cases.back().line = lineno;
      cur = nullptr;
      continue;
    }
    if (cases.empty()) continue;
    test_case& tc = cases.back();
    if (line.rfind("$ ", 0) == 0 || line == "$") {
      tc.args = split_args(line.size() > 2 ? line.substr(2) : "");
      cur = nullptr;
      continue;
    }
    if (line.rfind("! ", 0) == 0) {
      std::istringstream w(line.substr(2));
      std::string what, a, b;
      w >> what >> a >> b;
      if (what == "sh") {
        tc.shell = line.substr(5);
        cur = nullptr;
        continue;
      }
      if (what == "stdout") tc.stdout_to = a;
      else if (what == "stdin" && a == "pipe") tc.stdin_pipe = true;
      else if (what == "kill") { tc.kill_signal = signal_named(a); tc.kill_when = b; }
      if ((what == "kill" && (tc.kill_signal == 0 || b.empty())) ||
          (what != "kill" && what != "stdout" && what != "stdin")) {
        std::cerr << path << ":" << lineno << ": bad ! line\n";
        std::exit(2);
      }
      cur = nullptr;
      continue;
    }
    if (line.rfind("% ", 0) == 0) {
      tc.env.push_back(line.substr(2));
      cur = nullptr;
      continue;
    }
    if (line.rfind("<<<", 0) == 0 || line.rfind(">>>", 0) == 0) {
      section s;
      s.marker = line.substr(0, 3);
      size_t p = 3;
      if (p < line.size() && line[p] == '!') { s.no_final_eol = true; ++p; }
      if (p < line.size() && line[p] == '~') { s.regex = true; ++p; }
      while (p < line.size() && line[p] == ' ') ++p;
      s.name = line.substr(p);
      if (s.marker == ">>>" && s.name == "status") {
        if (std::getline(in, line)) { ++lineno; tc.status = std::atoi(line.c_str()); }
        cur = nullptr;
        continue;
      }
      if (s.marker == ">>>" && s.name.rfind("absent ", 0) == 0) {
        tc.absent.push_back(s.name.substr(7));
        cur = nullptr;
        continue;
      }
      if (s.marker == ">>>" && s.name.rfind("png ", 0) == 0) {
        tc.pngs.push_back(s.name.substr(4));
        cur = nullptr;
        continue;
      }
      if (s.marker == ">>>" && s.name.rfind("gnuplot ", 0) == 0) {
        tc.gnuplot.push_back(s.name.substr(8));
        cur = nullptr;
        continue;
      }
      tc.sections.push_back(s);
      cur = &tc.sections.back();
      continue;
    }
    if (cur) cur->text += line + "\n";
  }
  for (auto& tc : cases)
    for (auto& s : tc.sections)
      if (s.no_final_eol && !s.text.empty() && s.text.back() == '\n') s.text.pop_back();
  return cases;
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out);
}

std::string read_file(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  *ok = bool(in);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A readable diff of two texts through diff -u when it is there.
void show_diff(const std::string& dir, const std::string& what, const std::string& expected,
               const std::string& actual) {
  std::string e = dir + "/.expected", a = dir + "/.actual";
  write_file(e, expected);
  write_file(a, actual);
  std::cout << "--- " << what << ": expected vs actual\n" << std::flush;
  pid_t pid = fork();
  if (pid == 0) {
    execlp("diff", "diff", "-u", "--label", "expected", "--label", "actual", e.c_str(), a.c_str(),
           (char*)nullptr);
    _exit(127);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  if (!WIFEXITED(st) || WEXITSTATUS(st) == 127) {
    std::cout << "expected:\n" << expected << "\nactual:\n" << actual << "\n";
  }
  unlink(e.c_str());
  unlink(a.c_str());
}

uint32_t crc32(const unsigned char* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

uint32_t be32(const std::string& s, size_t at) {
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
         (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// "" when data is a well-formed PNG of w x h pixels, else what is wrong.
std::string check_png(const std::string& data, uint32_t w, uint32_t h) {
  static const char sig[] = "\x89PNG\r\n\x1a\n";
  if (data.size() < 8 || data.compare(0, 8, sig, 8) != 0) return "no PNG signature";
  size_t at = 8;
  bool first = true, ended = false, has_data = false;
  while (at < data.size()) {
    if (ended) return "bytes after IEND";
    if (data.size() - at < 12) return "truncated chunk";
    uint32_t len = be32(data, at);
    if (len > data.size() - at - 12) return "truncated chunk";
    std::string type = data.substr(at + 4, 4);
    auto body = reinterpret_cast<const unsigned char*>(data.data() + at + 4);
    if (crc32(body, len + 4) != be32(data, at + 8 + len)) return "bad CRC in chunk " + type;
    if (first) {
      if (type != "IHDR" || len != 13) return "first chunk is not IHDR";
      uint32_t pw = be32(data, at + 8), ph = be32(data, at + 12);
      if (pw != w || ph != h)
        return "image is " + std::to_string(pw) + " x " + std::to_string(ph) + ", expected " +
               std::to_string(w) + " x " + std::to_string(h);
      first = false;
    }
    if (type == "IDAT") has_data = true;
    if (type == "IEND") ended = true;
    at += 12 + len;
  }
  if (first) return "no chunks";
  if (!has_data) return "no image data";
  if (!ended) return "no IEND chunk";
  return "";
}

// Runs gnuplot on script in dir; "" when it exits with 0 and writes nothing
// on standard error, else what happened.
std::string run_gnuplot(const std::string& dir, const std::string& script) {
  std::string err_path = dir + "/.gnuplot-stderr";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    int fi = open("/dev/null", O_RDONLY);
    int fo = open("/dev/null", O_WRONLY);
    int fe = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fi, 0);
    dup2(fo, 1);
    dup2(fe, 2);
    execlp("gnuplot", "gnuplot", script.c_str(), (char*)nullptr);
    _exit(127);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  bool ok;
  std::string err = read_file(err_path, &ok);
  unlink(err_path.c_str());
  int status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  if (status == 127) return "gnuplot could not be started";
  if (status != 0) return "gnuplot exited with status " + std::to_string(status) + ": " + err;
  if (!err.empty()) return "gnuplot wrote on its standard error: " + err;
  return "";
}

bool regex_match_lines(const std::string& patterns, const std::string& actual) {
  std::istringstream p(patterns), a(actual);
  std::string pl, al;
  while (true) {
    bool hp = bool(std::getline(p, pl));
    bool ha = bool(std::getline(a, al));
    if (!hp || !ha) return hp == ha;
    if (!std::regex_match(al, std::regex(pl))) return false;
  }
}

int run_case(const std::string& zav, const test_case& tc, int timeout_s) {
  char tmpl[] = "/tmp/zav-e2e-XXXXXX";
  if (!mkdtemp(tmpl)) {
    std::perror("mkdtemp");
    return 1;
  }
  std::string dir = tmpl;
  std::string stdin_path = "/dev/null";
  for (auto& s : tc.sections) {
    if (s.marker != "<<<") continue;
    std::string p = s.name == "stdin" ? dir + "/.stdin" : dir + "/" + s.name;
    if (s.name == "stdin") stdin_path = p;
    std::string parent = p.substr(0, p.rfind('/'));
    for (size_t i = dir.size() + 1; i < parent.size() + 1; ++i)
      if (i == parent.size() || parent[i] == '/') mkdir(parent.substr(0, i).c_str(), 0755);
    write_file(p, replace_all(s.text, "@DIR@", dir));
  }
  std::string out_path = dir + "/.stdout", err_path = dir + "/.stderr";
  if (!tc.stdout_to.empty() && tc.stdout_to != "closed") out_path = tc.stdout_to;
  int in_pipe[2] = {-1, -1};
  if (tc.stdin_pipe && pipe(in_pipe) != 0) {
    std::perror("pipe");
    return 1;
  }
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    int fi = tc.stdin_pipe ? in_pipe[0] : open(stdin_path.c_str(), O_RDONLY);
    int fe = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fi, 0);
    if (tc.stdout_to == "closed") {
      close(1);
    } else {
      int fo = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fo, 1);
      if (fo != 1) close(fo);
    }
    dup2(fe, 2);
    if (tc.stdin_pipe) { close(in_pipe[0]); close(in_pipe[1]); }
    struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT would leave a core file
    setsid();  // no controlling terminal: key polling sees none
    for (auto& e : tc.env) {
      std::string kv = replace_all(e, "@DIR@", dir);
      size_t eq = kv.find('=');
      if (eq != std::string::npos) setenv(kv.substr(0, eq).c_str(), kv.substr(eq + 1).c_str(), 1);
    }
    if (!tc.shell.empty()) {
      setenv("ZAV", zav.c_str(), 1);
      execl("/bin/sh", "sh", "-c", tc.shell.c_str(), (char*)nullptr);
      _exit(127);
    }
    std::vector<std::string> args;
    args.push_back(zav);
    for (auto& a : tc.args) args.push_back(replace_all(a, "@DIR@", dir));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(zav.c_str(), argv.data());
    _exit(127);
  }
  if (tc.stdin_pipe) close(in_pipe[0]);
  int st = 0;
  int waited = 0;
  bool timed_out = false;
  bool killed = tc.kill_signal == 0;
  while (waitpid(pid, &st, WNOHANG) == 0) {
    struct stat ks;
    if (!killed && stat((dir + "/" + tc.kill_when).c_str(), &ks) == 0) {
      kill(pid, tc.kill_signal);
      killed = true;
    }
    usleep(10000);
    if (++waited > timeout_s * 100) {
      kill(pid, SIGKILL);
      waitpid(pid, &st, 0);
      timed_out = true;
      break;
    }
  }
  if (tc.stdin_pipe) close(in_pipe[1]);
  int failures = 0;
  bool ok;
  std::string actual_out = tc.stdout_to.empty() ? read_file(out_path, &ok) : std::string();
  std::string actual_err = read_file(err_path, &ok);
  auto fail = [&](const std::string& msg) {
    if (failures == 0) std::cout << "FAIL " << tc.name << " (case line " << tc.line << ")\n";
    std::cout << msg << "\n";
    ++failures;
  };
  if (timed_out) fail("timed out after " + std::to_string(timeout_s) + " s");
  int status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  if (!timed_out && status != tc.status)
    fail("exit status " + std::to_string(status) + ", expected " + std::to_string(tc.status));
  for (auto& s : tc.sections) {
    if (s.marker != ">>>") continue;
    std::string actual;
    if (s.name == "stdout") {
      if (!tc.stdout_to.empty()) { fail("stdout is not compared when it is redirected"); continue; }
      actual = actual_out;
    }
    else if (s.name == "stderr") actual = actual_err;
    else {
      actual = read_file(dir + "/" + s.name, &ok);
      if (!ok) { fail("file " + s.name + " was not written"); continue; }
    }
    std::string expected = replace_all(s.text, "@DIR@", dir);
    bool same = s.regex ? regex_match_lines(expected, actual) : expected == actual;
    if (!same) {
      fail("mismatch in " + s.name);
      show_diff(dir, s.name, expected, actual);
    }
  }
  for (auto& f : tc.absent) {
    struct stat sb;
    if (stat((dir + "/" + f).c_str(), &sb) == 0) fail("file " + f + " should not exist");
  }
  for (auto& spec : tc.pngs) {
    std::istringstream words(spec);
    std::string f;
    uint32_t w = 0, h = 0;
    words >> f >> w >> h;
    std::string data = read_file(dir + "/" + f, &ok);
    if (!ok) { fail("image " + f + " was not written"); continue; }
    std::string wrong = check_png(data, w, h);
    if (!wrong.empty()) fail("image " + f + ": " + wrong);
  }
  for (auto& script : tc.gnuplot) {
    std::string wrong = run_gnuplot(dir, script);
    if (!wrong.empty()) fail("script " + script + ": " + wrong);
  }
  if (failures && !actual_err.empty()) std::cout << "stderr:\n" << actual_err << "\n";
  std::string rm = "rm -rf '" + dir + "'";
  if (std::system(rm.c_str()) != 0) std::cout << "could not remove " << dir << "\n";
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: e2e_runner ZAV CASEFILE [CASE-NAME]\n";
    return 2;
  }
  std::string zav = argv[1];
  if (zav[0] != '/') {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) zav = std::string(buf) + "/" + zav;
  }
  const char* t = std::getenv("ZAV_E2E_TIMEOUT");
  int timeout_s = t ? std::atoi(t) : 60;
  auto cases = parse_cases(argv[2]);
  int failed = 0, run = 0;
  for (auto& tc : cases) {
    if (argc > 3 && tc.name != argv[3]) continue;
    ++run;
    failed += run_case(zav, tc, timeout_s);
  }
  std::cout << argv[2] << ": " << (run - failed) << " passed, " << failed << " failed\n";
  return failed ? 1 : (run ? 0 : 1);
}
