// The console on a POSIX terminal. Texts go to standard output; the clear and
// the key go through the controlling terminal, so that both still work when
// standard input or output is a file or a pipe. Without a controlling
// terminal there is nothing to clear and nobody to wait for.
#include "console.hpp"

#include "../keystroke.hpp"
#include "../run.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

namespace {

int tty = -1;          // the controlling terminal, or -1 without one
struct termios cooked; // its settings before the wait, put back after it
struct termios raw;    // the wait's settings: a key at a time, unechoed

// Why the wait could not be done, or nullptr: said on standard error at
// the end, and the status is then 1.
const char *wait_failure = nullptr;
constexpr const char *held_by_another_job = "the terminal is held by another job";
constexpr const char *terminal_gone = "no key read: the terminal has gone";

// Blocks until fd can take more output.
void wait_writable(int fd) {
  struct pollfd p = {fd, POLLOUT, 0};
  while (poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

// Writes all n bytes to fd, whatever size of pieces it takes them in.
// Returns 0, or the error that stopped it.
int write_all(int fd, const unsigned char *bytes, size_t n) {
  while (n > 0) {
    const ssize_t done = write(fd, bytes, n);
    if (done > 0) {
      bytes += done;
      n -= static_cast<size_t>(done);
    } else if (done == 0) {
      return EIO;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      wait_writable(fd);
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

// Writes the parts, one after the other, as one line on standard error.
void say(const char *const *parts, unsigned count) {
  static char line[128];
  size_t n = 0;
  for (unsigned i = 0; i < count; ++i)
    for (const char *part = parts[i]; *part != '\0' && n < sizeof line; ++part)
      line[n++] = *part;
  line[n - 1] = '\n'; // already there unless the line was cut short
  write_all(STDERR_FILENO, reinterpret_cast<const unsigned char *>(line), n);
}

// Output was lost: say why on standard error and end with status 1.
[[noreturn]] void fail_to_write(int error) {
  const char *parts[] = {"variant3: write error: ", strerror(error), "\n"};
  say(parts, 3);
  _exit(1);
}

// Sends n bytes to standard output or ends the program.
void put(const unsigned char *bytes, size_t n) {
  if (const int error = write_all(STDOUT_FILENO, bytes, n))
    fail_to_write(error);
}

// Opens the controlling terminal on a descriptor above 2, so that a closed
// standard stream stays closed instead of becoming the terminal.
int open_terminal() {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 || fd > STDERR_FILENO)
    return fd;
  const int high = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  close(fd);
  return high;
}

// True while the program's process group is the terminal's foreground
// group. The terminal's settings are changed only then: in the background
// the terminal is the shell's, and a change would stop the program.
bool in_foreground() { return tcgetpgrp(tty) == getpgrp(); }

// Waits until the program's process group has the terminal, in the way of
// a job of the shell: from the background a terminal call stops the whole
// group with SIGTTOU, and fg, bg and kill then act on it as on any stopped
// job, since no signal is held off. The call is tcdrain, which changes
// nothing: settings read in the background would be the shell's. False
// where the program cannot get there: in an orphaned process group, which
// cannot be stopped (the call fails with EIO), or with SIGTTOU ignored or
// blocked, where the call goes through in the background.
bool reach_foreground() {
  while (!in_foreground()) {
    const int drained = tcdrain(tty);
    if (drained != 0 && errno == EINTR)
      continue;
    if (drained != 0 || !in_foreground())
      return false;
  }
  return true;
}

// Puts the terminal's settings back as they were before the wait, if the
// terminal is the program's.
void restore_terminal() {
  if (in_foreground())
    tcsetattr(tty, TCSANOW, &cooked);
}

// Puts the wait's settings on the terminal, if it is the program's. TCSANOW
// keeps whatever was typed ahead.
bool set_wait_mode() { return !in_foreground() || tcsetattr(tty, TCSANOW, &raw) == 0; }

// Gives sig the handler, with every signal of the wait held off while it runs.
void set_action(int sig, void (*handler)(int), unsigned flags);

// A signal that ends the program during the wait: restore, then die of it.
void end_by_signal(int sig) {
  restore_terminal();
  raise(sig); // delivered, by default action, once this handler returns
}

// SIGTSTP during the wait (sent by kill: Ctrl+Z itself is a key then): the
// terminal goes back to the shell as it was, the program stops, and once
// continued in the foreground the wait takes the terminal again; continued
// in the background (bg) it leaves the terminal to the shell, and its next
// read stops it again. Where stopping is not allowed (an orphaned process
// group) the kernel discards the stop and the wait goes straight on.
void stop_by_signal(int sig) {
  const int saved = errno;
  restore_terminal();
  set_action(sig, SIG_DFL, 0);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, sig);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(sig); // stops here until continued
  set_action(sig, stop_by_signal, 0);
  set_wait_mode();
  errno = saved;
}

// Continued after a stop the program could not see (SIGSTOP, or a read
// from the background): the shell has put its own settings on the
// terminal meanwhile, so the wait takes it again, if it is in the
// foreground.
void resume_wait(int) {
  const int saved = errno;
  set_wait_mode();
  errno = saved;
}

// The signals the wait handles, and how.
struct wait_signal {
  int sig;
  void (*handler)(int);
  unsigned flags; // SA_RESETHAND is an unsigned constant
};
constexpr wait_signal wait_signals[] = {
    {SIGINT, end_by_signal, SA_RESETHAND}, {SIGTERM, end_by_signal, SA_RESETHAND},
    {SIGHUP, end_by_signal, SA_RESETHAND}, {SIGQUIT, end_by_signal, SA_RESETHAND},
    {SIGTSTP, stop_by_signal, 0},          {SIGCONT, resume_wait, 0},
};

// All the signals of the wait, as a set.
sigset_t wait_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const auto &w : wait_signals)
    sigaddset(&set, w.sig);
  return set;
}

void set_action(int sig, void (*handler)(int), unsigned flags) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = static_cast<int>(flags);
  action.sa_mask = wait_signal_set();
  sigaction(sig, &action, nullptr);
}

// A program starts with every signal at its default action or ignored;
// an ignored one (nohup, a shell without job control) stays ignored.
bool ignored(int sig) {
  struct sigaction old;
  return sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN;
}

// Routes each signal of the wait to its handler, unless it is ignored.
void catch_wait_signals() {
  for (const auto &w : wait_signals)
    if (!ignored(w.sig))
      set_action(w.sig, w.handler, w.flags);
}

// Gives the signals of the wait their default action again.
void release_wait_signals() {
  for (const auto &w : wait_signals)
    if (!ignored(w.sig))
      set_action(w.sig, SIG_DFL, 0);
}

// Holds off the wait's signals while the terminal and the handlers change
// together, so that none finds one changed and not the other; a signal
// that came meanwhile is delivered when they are let through again.
sigset_t hold_wait_signals() {
  const sigset_t set = wait_signal_set();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &set, &before);
  return before;
}
void let_through(const sigset_t &before) { sigprocmask(SIG_SETMASK, &before, nullptr); }

// Character at a time, no echo, and Ctrl+C, Ctrl+S, Ctrl+V and the like
// delivered as keys.
bool enter_raw_mode() {
  if (tcgetattr(tty, &cooked) != 0)
    return false;
  raw = cooked;
  raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~IXON;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  const sigset_t before = hold_wait_signals();
  catch_wait_signals();
  const bool entered = set_wait_mode();
  if (!entered)
    release_wait_signals();
  let_through(before);
  return entered;
}

// Leaves raw mode; the pair to enter_raw_mode.
void leave_raw_mode() {
  const sigset_t before = hold_wait_signals();
  restore_terminal();
  release_wait_signals();
  let_through(before);
}

// Reads one byte from the terminal, waiting at most timeout_ms (-1: for
// ever). False when none came in time or the terminal has gone (end of
// file, or an error such as EIO after a hang-up).
bool read_byte(unsigned char &byte, int timeout_ms) {
  for (;;) {
    struct pollfd p = {tty, POLLIN, 0};
    const int ready = poll(&p, 1, timeout_ms);
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0)
      return false;
    const ssize_t n = read(tty, &byte, 1);
    if (n == 1)
      return true;
    if (n == 0 || (errno != EINTR && errno != EAGAIN))
      return false;
  }
}

// Consumes exactly one keystroke and leaves the keys after it unread. The
// first byte is waited for; a keystroke's later bytes come at once, so a
// pause ends it (a lone Esc, st's Esc [ M, or a character cut short).
// False if the terminal went before the first byte.
bool read_keystroke() {
  keystroke key(VARIANT3_CP866 ? key_encoding::cp866 : key_encoding::utf8);
  unsigned char byte;
  if (!read_byte(byte, -1))
    return false;
  while (!key.take(byte) && read_byte(byte, key.pause_ms())) {
  }
  return true;
}

// True if the terminal says it is dumb (TERM=dumb, as in Emacs' shell
// buffers and many logs): it has no screen to clear, and an escape sequence
// would show as junk.
bool is_dumb() {
  const char *type = getenv("TERM");
  return type && strcmp(type, "dumb") == 0;
}

} // namespace

// A terminal that another job holds for good is neither cleared nor waited
// on; the texts still go to standard output. A dumb one is waited on, but
// sent no escape sequence.
void set_screen_mode() {
  static const unsigned char clear[] = "\033[0m\033[H\033[2J";
  tty = open_terminal();
  if (tty < 0)
    return;
  if (!reach_foreground())
    wait_failure = held_by_another_job;
  else if (is_dumb() || write_all(tty, clear, sizeof clear - 1) == 0)
    return;
  close(tty);
  tty = -1;
}

// The texts come in the terminal's encoding already (console.hpp).
void write_bytes(const unsigned char *bytes, unsigned n) { put(bytes, n); }

// The key is waited for in the foreground (the program may have been put in
// the background since the clear). Without a key there is no success: a
// terminal that has gone (a hang-up with SIGHUP ignored, end of file) is
// said on standard error and makes the status 1.
void wait_for_key() {
  if (tty < 0)
    return;
  if (!reach_foreground()) {
    wait_failure = held_by_another_job;
    return;
  }
  if (!enter_raw_mode()) {
    wait_failure = terminal_gone;
    return;
  }
  if (!read_keystroke())
    wait_failure = terminal_gone;
  leave_raw_mode();
}

void end_program() {
  if (!wait_failure)
    _exit(0);
  const char *parts[] = {"variant3: ", wait_failure, "\n"};
  say(parts, 3);
  _exit(1);
}

int main() { run(); }
