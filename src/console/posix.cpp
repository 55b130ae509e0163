// The console on a POSIX terminal. Texts go to standard output; the clear and
// the key go through the controlling terminal, so that both still work when
// standard input or output is a file or a pipe. Without a controlling
// terminal there is nothing to clear and nobody to wait for.
#include "console.hpp"

#include "../cp866.hpp"
#include "../run.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#ifndef VARIANT3_CP866
#define VARIANT3_CP866 0
#endif

namespace {

// How long the bytes after an Esc may take to arrive and still belong to it.
constexpr int key_tail_ms = 50;

int tty = -1;          // the controlling terminal, or -1 without one
struct termios cooked; // its settings before the wait, put back after it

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

// Output was lost: say why on standard error and end with status 1.
[[noreturn]] void fail_to_write(int error) {
  static char line[128];
  const char *parts[] = {"variant3: write error: ", strerror(error), "\n"};
  size_t n = 0;
  for (const char *part : parts)
    for (; *part != '\0' && n < sizeof line; ++part)
      line[n++] = *part;
  line[n - 1] = '\n'; // already there unless the message was cut short
  write_all(STDERR_FILENO, reinterpret_cast<const unsigned char *>(line), n);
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

// Puts the terminal's settings back as they were before the wait.
void restore_terminal() { tcsetattr(tty, TCSANOW, &cooked); }

// A signal that ends the program during the wait: restore, then die of it.
void end_by_signal(int sig) {
  restore_terminal();
  raise(sig); // delivered, by default action, once this handler returns
}

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Routes each ending signal through end_by_signal, unless it is ignored.
void catch_ending_signals() {
  struct sigaction action = {};
  action.sa_handler = end_by_signal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int sig : ending_signals)
    sigaddset(&action.sa_mask, sig);
  for (int sig : ending_signals) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
      sigaction(sig, &action, nullptr);
  }
}

// Gives the ending signals their default action again.
void release_ending_signals() {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  for (int sig : ending_signals) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == end_by_signal)
      sigaction(sig, &action, nullptr);
  }
}

// Character at a time, no echo, and Ctrl+C, Ctrl+S, Ctrl+V and the like
// delivered as keys. TCSANOW keeps whatever was typed ahead.
bool enter_raw_mode() {
  if (tcgetattr(tty, &cooked) != 0)
    return false;
  catch_ending_signals();
  struct termios raw = cooked;
  raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~IXON;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(tty, TCSANOW, &raw) == 0)
    return true;
  release_ending_signals();
  return false;
}

// Leaves raw mode; the pair to enter_raw_mode.
void leave_raw_mode() {
  restore_terminal();
  release_ending_signals();
}

// Reads one byte from the terminal, waiting at most timeout_ms (-1: for
// ever). False when none came in time or the terminal has gone.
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

// Reads the rest of a character that began with byte: in UTF-8 a lead
// byte says how many continuation bytes follow; in code page 866 none do.
void read_rest_of_character(unsigned char byte) {
  if (VARIANT3_CP866)
    return;
  int more = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
  while (more-- > 0 && read_byte(byte, key_tail_ms)) {
  }
}

// Reads what follows an Esc: a control sequence (Esc [ parameters final),
// an SS3 key (Esc O x), an Alt+key (Esc x), or nothing for Esc itself.
void read_escape_tail() {
  unsigned char byte;
  if (!read_byte(byte, key_tail_ms))
    return;
  if (byte == 'O') {
    read_byte(byte, key_tail_ms);
  } else if (byte == '[') {
    while (read_byte(byte, key_tail_ms) && byte >= 0x20 && byte <= 0x3F) {
    }
  } else {
    read_rest_of_character(byte);
  }
}

// Consumes exactly one keystroke and leaves the keys after it unread.
void read_keystroke() {
  unsigned char byte;
  if (!read_byte(byte, -1))
    return;
  if (byte == 0x1B)
    read_escape_tail();
  else
    read_rest_of_character(byte);
}

#if !VARIANT3_CP866

// Appends the UTF-8 form of code point c to out; returns how many bytes.
size_t put_utf8(char16_t c, unsigned char *out) {
  if (c < 0x80) {
    out[0] = static_cast<unsigned char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | c >> 6);
    out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = static_cast<unsigned char>(0xE0 | c >> 12);
  out[1] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
  return 3;
}

// Room for the longest text, three UTF-8 bytes a character, in one write.
unsigned char utf8[256];

#endif

} // namespace

void set_screen_mode() {
  static const unsigned char clear[] = "\033[0m\033[H\033[2J";
  tty = open_terminal();
  if (tty >= 0 && write_all(tty, clear, sizeof clear - 1) != 0) {
    close(tty);
    tty = -1;
  }
}

#if VARIANT3_CP866

// A code page 866 terminal takes the bytes as they are stored.
void write_text(const unsigned char *text) {
  size_t n = 0;
  while (text[n] != '$')
    ++n;
  put(text, n);
}

#else

// A UTF-8 terminal gets the same characters, converted on the way out.
void write_text(const unsigned char *text) {
  size_t n = 0;
  for (; *text != '$'; ++text) {
    if (n > sizeof utf8 - 3) {
      put(utf8, n);
      n = 0;
    }
    n += put_utf8(cp866_to_unicode(*text), utf8 + n);
  }
  put(utf8, n);
}

#endif

void wait_for_key() {
  if (tty < 0 || !enter_raw_mode())
    return;
  read_keystroke();
  leave_raw_mode();
}

void end_program() { _exit(0); }

int main() { run(); }
