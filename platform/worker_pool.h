// worker_pool: a set of forked worker processes and their plumbing, knowing
// nothing of what they compute. Each worker is a forked child that runs the
// entry it is given, writes its results wherever its caller arranged (a
// shared map, pool_map) and ends each round with an end record of a fixed
// size.
//
// A one-round pool cuts items first..last into contiguous blocks, one per
// worker; its workers run once, send their end record through a pipe and
// end; their standard output and error come through pipes of their own,
// which the parent collects per worker so that its caller can replay them
// in block order.
//
// A kept pool's workers answer requests one round each, all through a page
// shared with the parent (pool_control): the parent writes the request and
// the round's items there and moves the request's number, and wakes the
// workers that sleep on that number (a futex); a worker spins on it for a
// while after its round, so in a run of evaluations it takes the next
// request without being woken. The round's items are cut into chunks; each
// worker has a run of them (every n-th chunk, so the workers move down the
// items side by side and a caller taking the results in item order finds
// them done about as it comes to them), which it takes from the front, and
// once its own are gone it takes from the back of the others' runs while
// any is left (a worker the system runs less takes fewer), so the slowest
// no longer decides when the round ends, while each mostly runs the same
// rows round after round. A worker's standard output and error go to
// files in memory, and each chunk notes where its text begins and ends in
// them: the caller replays the text chunk by chunk in item order, as if one
// process had run them all. A worker answers with its end record in its own
// slot of the page; the parent spins on the slots for a while, then sleeps
// in poll on the workers' end pipes, a worker then writing one byte there
// to wake it. The end pipe stays the sign of a worker's death (its end of
// file), so a worker killed mid-round is seen at once, whether the parent
// spins or sleeps.
//
// Workers die with the parent (PR_SET_PDEATHSIG), die at once of an end
// signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT take their default action in a
// worker), and are reaped on every path: pool_stop, a system failure, or a
// round that saw them end.
//
// Caller: PDATA (estimate/likelihood_pdata.cpp).
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int POOL_MAX_WORKERS = 64;
constexpr size_t POOL_END_MAX = 64;  // the largest end record
constexpr uint32_t POOL_MAX_CHUNKS = 1024;  // a kept pool's chunks in one round

struct pool_control;  // a kept pool's shared page (worker_pool.cpp)

// One worker as the parent sees it.
struct pool_worker {
  pid_t pid;                    // -1 once reaped
  int end_fd, text_fd, err_fd;  // the parent's ends, -1 once closed (text, err: files in a kept pool)
  int32_t first, last;                  // its block of items (a kept pool: its share, for messages)
  alignas(8) unsigned char end[POOL_END_MAX];  // this round's end record
  size_t got;                           // bytes of it received
  int status;                           // its wait status once reaped
  std::string text, err;  // what it wrote to standard output and error this round (one-round pools)
};

// What a worker is given: its index and block, where its end records go
// and, in a kept pool, the shared page its requests come through.
struct pool_self {
  int index;
  int32_t first, last;
  int end_fd;
  pool_control* ctl;  // nil in a one-round pool
};
// A worker's body; it ends the process itself (_exit) when done.
using pool_entry = void (*)(const pool_self& self, void* ctx);

struct process_pool {
  pool_worker w[POOL_MAX_WORKERS];
  int n = 0;            // workers started (0: none running)
  bool kept = false;    // they answer requests until they are stopped
  size_t end_size = 0;  // bytes of an end record
  pid_t owner = 0;      // the process that started them
  pool_control* ctl = nullptr;  // a kept pool's shared page
  size_t ctl_bytes = 0;
  // A kept pool's chunks hold a multiple of grain items (the last one
  // excepted), so that chunks starting on a multiple of it from the first
  // item stay on it; the caller sets it.
  int32_t grain = 1;
};

// A kept pool's request given at its start: head, body, the round's items.
struct pool_first_request {
  const void* head;
  size_t nh;
  const void* body;
  size_t nb;
  int32_t first, last;
};
// Starts n workers over items first..last; each runs entry(self, ctx) in
// its own process. A kept pool's requests hold at most request_bytes; its
// first request, when given, stands before the first worker is forked, so
// each worker takes its chunks as soon as it runs, while the parent forks
// the next. False when a worker could not be forked (none is left running
// then).
bool pool_start(process_pool& p, int n, int32_t first, int32_t last, bool kept, size_t end_size,
                pool_entry entry, void* ctx, size_t request_bytes = 0,
                const pool_first_request* first_request = nullptr);
// Gives every kept worker one request: head, then body (at most the
// request_bytes of pool_start together), and the round's items first..last
// (none when last < first). A worker gone misses it: the round then tells
// how it ended.
void pool_request(process_pool& p, const void* head, size_t nh, const void* body, size_t nb,
                  int32_t first, int32_t last);
// A kept worker's side: waits for the next request (spinning for a while,
// then asleep) and returns its bytes, which stay as they are until the
// worker answers; takes the round's chunks one by one (false when none is
// left: the worker then answers); answers the round with its end record.
const unsigned char* pool_next_request(const pool_self& self);
bool pool_take(const pool_self& self, int32_t& first, int32_t& last);
void pool_answer(const pool_self& self, const void* end, size_t n);
// A kept pool's chunks of the last round, in item order, as the parent
// sees them after pool_collect: the items, the worker that took the chunk
// (-1: none did) and whether it finished it.
struct pool_chunk {
  int32_t first, last;
  int taker;
  bool done;
};
uint32_t pool_chunks(const process_pool& p);
pool_chunk pool_chunk_at(const process_pool& p, uint32_t c);
// The parent's side of a round chunk by chunk: waits until chunk c is
// finished (DONE), or none has taken it (FREE: the parent may take it with
// pool_take_at, which fails where a worker took it first), or the worker
// that took it ended inside it (LOST; taker names it).
enum pool_wait : uint8_t { POOL_CHUNK_DONE, POOL_CHUNK_FREE, POOL_CHUNK_LOST };
pool_wait pool_await_chunk(process_pool& p, uint32_t c, int& taker);
bool pool_take_at(process_pool& p, uint32_t c);
// What chunk c's taker wrote to its standard output and error while it ran
// the chunk (to where it stopped, when it ended inside it).
void pool_chunk_text(process_pool& p, uint32_t c, std::string& out, std::string& err);
// Collects one round: reads every worker's streams until each has sent its
// end record or ended (a one-round worker: to their ends), then reaps the
// workers that ended. An end signal arriving meanwhile ends the program
// (the caller's end hook stops the pool).
void pool_collect(process_pool& p);
// Whether worker k's round is complete: its end record came whole.
inline bool pool_round_done(const process_pool& p, int k) { return p.w[k].got == p.end_size; }
// Kills and reaps every worker of the pool (in the process that started
// them only), closing their streams.
void pool_stop(process_pool& p);
// The run-time error of a failed system call (its text after what), every
// worker stopped first. The text ("PDATA: what: the system's reason") goes
// to the report the caller's layer installs (the program's fatal error,
// which ends it); with none, or should it return, it is written as an
// error line and the program ends with status 1.
[[noreturn]] void pool_failure(process_pool& p, const char* what);
using pool_failure_report = void (*)(std::string_view message);
void set_pool_failure_report(pool_failure_report report);

// Reads or writes n bytes whole; false at the end of the stream or on an
// error.
bool pool_read(int fd, void* buf, size_t n);
bool pool_write(int fd, const void* buf, size_t n);

// A map shared with the workers forked after it is made, grown as asked
// (its contents are then lost), zero-filled when made.
struct pool_map {
  void* p = nullptr;
  size_t cap = 0;
};
void* pool_map_reserve(pool_map& m, size_t bytes);
// Asks for a span's whole interior pages to be mapped now, in one call
// instead of a fault per page (a worker's part of the map).
void pool_prefault(void* p, size_t bytes);
// The same for a span the caller only reads (a worker's data columns).
void pool_prefault_read(const void* p, size_t bytes);
// Asks for the interior of a span in 2 MB pages before the workers fork
// (contents unchanged): a new process pays for every page it touches first,
// so a worker then meets one new page per 2 MB instead of one per 4 KB.
void pool_prefer_huge(const void* p, size_t bytes);
