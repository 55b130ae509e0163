// The built program end to end: under a pseudo-terminal of its own, as a
// user at a terminal runs it, and with no controlling terminal at all.
#include "fixture.hpp"
#include "helpers.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace test;
using namespace std::chrono_literals;

// The program on a pseudo-terminal of 80 by 25 that is its controlling
// terminal, run as an interactive shell runs a command: as a job in a
// process group of its own, in the foreground, with the shell (here a small
// stand-in, the session leader) waiting for it and ending as it ended. It
// starts when start() is called, so that keys can be typed ahead of it.
struct streams {
  int in = -1;  // standard input, or -1 for the terminal
  int out = -1; // standard output, or -1 for the terminal
  bool out_closed = false;
  bool err_closed = false;
  bool own_session = false;    // the program leads the session, as under `xterm -e`: no shell to stop to
  bool hangup_ignored = false; // SIGHUP ignored, as under nohup, by the shell and so by the program
  bool background = false;     // started as a background job: the shell keeps the terminal
  bool ttou_ignored = false;   // SIGTTOU ignored, as by a shell without job control
  const char *term = "xterm";  // the terminal's type, TERM; nullptr for none
};

class terminal_run {
public:
  explicit terminal_run(streams s = {}) {
    shell_ = fork_on_terminal(master_);
    if (shell_ == 0 && s.hangup_ignored)
      signal(SIGHUP, SIG_IGN);
    if (shell_ == 0 && s.ttou_ignored)
      signal(SIGTTOU, SIG_IGN);
    if (shell_ == 0 && s.own_session)
      become_program(s);
    if (shell_ == 0)
      become_shell(s);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    go_.close_read();
    job_pid_.close_write();
    if (s.own_session)
      job_ = shell_;
    else if (read(job_pid_.read, &job_, sizeof job_) != sizeof job_)
      job_ = -1;
    // Line ends as the program writes them, so the screen compares byte for byte.
    tcgetattr(master_, &before_);
    before_.c_oflag &= ~ONLCR;
    tcsetattr(master_, TCSANOW, &before_);
  }

  ~terminal_run() {
    if (shell_ > 0 && !status_) {
      if (job_ > 0)
        kill(job_, SIGKILL);
      reap(shell_, 0ms);
    }
    close(slave_);
    close(master_);
  }

  void start() { go_.close_write(); }
  // Closes the terminal's far end, as when its window is closed.
  void hang_up() {
    close(master_);
    master_ = -1;
  }
  void type(const std::string &keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }
  // The program's own process, for signals.
  pid_t pid() const { return job_; }

  // True once the program has taken the terminal for its wait for a key.
  bool waiting_for_key() {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
      termios now;
      if (tcgetattr(master_, &now) == 0 && !(now.c_lflag & ICANON))
        return true;
      if (waitpid(shell_, &status_.emplace(), WNOHANG) == shell_)
        return false;
      status_.reset();
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }

  // True once the program is stopped, as /proc shows it.
  bool stopped() {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto fields = process_state(job_);
      if (fields && !fields->empty() && (*fields)[0] == "T")
        return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }

  // True if the program is still running after a while.
  bool still_running_after(milliseconds wait) {
    std::this_thread::sleep_for(wait);
    int status;
    return waitpid(shell_, &status, WNOHANG) == 0;
  }

  std::optional<int> finish() {
    if (!status_)
      status_ = reap(shell_, patience);
    return status_;
  }

  // What has reached the terminal since the last look.
  std::string screen() { return drain(master_, 100ms); }

  // True once text has reached the terminal, within patience.
  bool shows(const std::string &text) {
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline)
      seen += drain(master_, 10ms);
    return seen.find(text) != std::string::npos;
  }

  bool settings_restored() {
    termios after;
    return tcgetattr(master_, &after) == 0 && settings_of(after) == settings_of(before_);
  }

  bool echo_off() {
    termios now;
    return tcgetattr(master_, &now) == 0 && !(now.c_lflag & ECHO);
  }

  // Puts the settings from before the program back, as a shell puts its
  // own back when a job stops.
  void restore_settings() { tcsetattr(master_, TCSANOW, &before_); }

  // What a program reading the terminal next would get.
  std::string left_for_next_reader() {
    termios raw;
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    return drain(slave_, 100ms);
  }

  // True if what a program writes to the terminal next reaches its screen:
  // output has not been stopped, as Ctrl+S stops it under flow control
  // (then the write would block; here it fails).
  bool passes_output() {
    const int fd = open(ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const bool written = write(fd, "\n<after>", 8) == 8;
    close(fd);
    return written && shows("<after>");
  }

  // How many bytes the program has read so far, with read() of any file.
  long bytes_read() const {
    const int fd = open(("/proc/" + std::to_string(job_) + "/io").c_str(), O_RDONLY | O_CLOEXEC);
    char text[512] = {};
    const ssize_t n = fd < 0 ? -1 : read(fd, text, sizeof text - 1);
    if (fd >= 0)
      close(fd);
    const char *rchar = n > 0 ? strstr(text, "rchar: ") : nullptr;
    return rchar ? atol(rchar + 7) : -1;
  }

  std::string errors() const { return stderr_.contents(); }

private:
  // The session leader: puts the program in the foreground as a job, tells
  // the test its pid, and ends as it ends.
  [[noreturn]] void become_shell(const streams &s) {
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      become_program(s);
    }
    go_.close_read();
    go_.close_write(); // the program's start waits for the test alone
    setpgid(job, job);
    if (!s.background)
      tcsetpgrp(STDIN_FILENO, job);
    if (write(job_pid_.write, &job, sizeof job) != sizeof job)
      _exit(126);
    int status = 0;
    while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
      signal(WTERMSIG(status), SIG_DFL);
      raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
  }

  [[noreturn]] void become_program(const streams &s) {
    if (s.term)
      setenv("TERM", s.term, 1);
    else
      unsetenv("TERM");
    if (s.in >= 0)
      dup2(s.in, STDIN_FILENO);
    if (s.out >= 0)
      dup2(s.out, STDOUT_FILENO);
    if (s.out_closed)
      close(STDOUT_FILENO);
    dup2(stderr_.fd(), STDERR_FILENO);
    if (s.err_closed)
      close(STDERR_FILENO);
    go_.close_write();
    char c;
    while (read(go_.read, &c, 1) > 0) {
    }
    execl(VARIANT3_PROGRAM, VARIANT3_PROGRAM, static_cast<char *>(nullptr));
    _exit(127);
  }

  temp_file stderr_;
  pipe_ends go_, job_pid_;
  int master_ = -1, slave_ = -1;
  pid_t shell_ = -1, job_ = -1;
  termios before_{};
  std::optional<int> status_;
};

TEST(Terminal, ClearsThenShowsTheLinesThenWaitsForOneKeyNotEchoed) {
  terminal_run program;
  program.start();
  ASSERT_TRUE(program.waiting_for_key());
  EXPECT_EQ(program.screen(), clear_screen + fixture::expected_output());
  EXPECT_TRUE(program.still_running_after(200ms));
  program.type("x");
  EXPECT_TRUE(exited_with(program.finish(), 0));
  EXPECT_EQ(program.screen(), "");
  EXPECT_TRUE(program.settings_restored());
  EXPECT_EQ(program.errors(), "");
}

TEST(Terminal, KeyTypedAheadEndsTheWaitAtOnce) {
  terminal_run program;
  program.type("k");
  ASSERT_TRUE(program.shows("k")); // echoed: in the terminal before the program starts
  program.start();
  EXPECT_TRUE(exited_with(program.finish(), 0));
  EXPECT_TRUE(program.settings_restored());
}

struct keystroke_case {
  const char *name;
  std::string key;
  std::string after; // typed together with the key, left for the next reader
};

const keystroke_case keystrokes[] = {
    {"letter", "x", "z"},
    {"Ctrl+C, a key like any other", "\x03", "z"},
    {"Ctrl+S, not a stop of output", "\x13", "z"},
    {"Ctrl+Q, not a start of output", "\x11", "z"},
    {"arrow", "\033[A", "z"},
    {"F1 as SS3", "\033OP", "z"},
    {"F5 with a parameter", "\033[15~", "z"},
    {"Alt+x", "\033x", "z"},
    {"F1, Linux console", "\033[[A", "z"},
    {"Alt+Up, rxvt", "\033\033[A", "z"},
    {"Shift+F1, older xterm", "\033O2P", "z"},
    {"Shift+F11, rxvt", "\033[23$", "z"},
    {"mouse report", "\033[M !!", "z"},
    {"mouse report, X10, bytes that could be keys", "\033[M!!!", "z"},
    {"SGR mouse press", "\033[<0;10;5M", "z"},
    {"SGR mouse wheel release", "\033[<64;10;5m", "z"},
    {"Cyrillic letter", VARIANT3_CP866 ? "\xA9" : "\xD0\xB9", "z"},
    // In code page 866 E0h is a letter, not a lead byte: what follows is
    // left, even bytes that would continue a UTF-8 character.
    {"letter at a UTF-8 lead byte", VARIANT3_CP866 ? "\xE0" : "\xE0\xA4\x85", VARIANT3_CP866 ? "\xA0z" : "z"},
    {"byte that begins no character", "\xFF", "q"},
    {"lone Esc", "\033", ""},
};

TEST(Terminal, OneKeystrokeEndsTheWaitAndWhatFollowsIsLeft) {
  for (const auto &k : keystrokes) {
    SCOPED_TRACE(k.name);
    terminal_run program;
    program.start();
    ASSERT_TRUE(program.waiting_for_key());
    program.type(k.key + k.after);
    EXPECT_TRUE(exited_with(program.finish(), 0));
    EXPECT_TRUE(program.passes_output());
    EXPECT_EQ(program.left_for_next_reader(), k.after);
  }
}

TEST(Terminal, EscBracketMAloneIsOneKeystrokeAndAKeyAMomentLaterIsLeft) {
  // st sends Esc [ M for Ctrl+Delete; a mouse report would come with its
  // three bytes. The moment is counted from when the program has read the
  // three bytes (on top of what a dynamic build's loader read before the
  // wait), so that a busy machine cannot run the two together.
  terminal_run program;
  program.start();
  ASSERT_TRUE(program.waiting_for_key());
  const long before = program.bytes_read();
  program.type("\033[M");
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (program.bytes_read() < before + 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  std::this_thread::sleep_for(12ms);
  program.type("abc");
  EXPECT_TRUE(exited_with(program.finish(), 0));
  EXPECT_EQ(program.left_for_next_reader(), "abc");
}

TEST(Terminal, EndingSignalDuringTheWaitRestoresTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    terminal_run program;
    program.start();
    ASSERT_TRUE(program.waiting_for_key());
    kill(program.pid(), sig);
    EXPECT_TRUE(killed_by(program.finish(), sig));
    EXPECT_TRUE(program.settings_restored());
  }
}

struct stop_case {
  const char *name;
  int stop;
  bool key_while_stopped; // typed while stopped, ending the wait once continued
  int stops = 1;          // stopped and continued so many times in the one wait
};

const stop_case stop_cases[] = {
    {"SIGTSTP", SIGTSTP, false},
    {"SIGSTOP", SIGSTOP, false},
    {"SIGTSTP, key typed while stopped", SIGTSTP, true},
    {"SIGSTOP, key typed while stopped", SIGSTOP, true},
    {"SIGTSTP twice", SIGTSTP, false, 2},
    {"SIGSTOP twice", SIGSTOP, false, 2},
};

TEST(Terminal, StoppedAndContinuedTheWaitTakesTheTerminalAgain) {
  for (const auto &c : stop_cases) {
    SCOPED_TRACE(c.name);
    terminal_run program;
    program.start();
    ASSERT_TRUE(program.waiting_for_key());
    for (int stop = 1; stop < c.stops; ++stop) {
      kill(program.pid(), c.stop);
      ASSERT_TRUE(program.stopped());
      program.restore_settings();
      kill(program.pid(), SIGCONT);
      ASSERT_TRUE(program.waiting_for_key());
    }
    kill(program.pid(), c.stop);
    ASSERT_TRUE(program.stopped());
    if (c.stop == SIGTSTP)
      EXPECT_TRUE(program.settings_restored()); // handed back before stopping
    else
      program.restore_settings(); // SIGSTOP cannot be caught: the shell does it
    program.screen();
    if (c.key_while_stopped)
      program.type("k");
    kill(program.pid(), SIGCONT);
    if (!c.key_while_stopped) {
      ASSERT_TRUE(program.waiting_for_key());
      EXPECT_TRUE(program.echo_off());
      EXPECT_TRUE(program.still_running_after(100ms));
      program.screen();
      program.type("x");
    }
    EXPECT_TRUE(exited_with(program.finish(), 0));
    if (!c.key_while_stopped) {
      EXPECT_EQ(program.screen(), ""); // not echoed
    }
    EXPECT_TRUE(program.settings_restored());
    EXPECT_EQ(program.left_for_next_reader(), "");
  }
}

TEST(Terminal, StopWithNoShellToStopToLeavesTheWaitAsItWas) {
  // The kernel discards a stop signal's default action for a session
  // leader's own process group: the program gives the terminal back for
  // the stop, finds itself still running and takes it again.
  terminal_run program({.own_session = true});
  program.start();
  ASSERT_TRUE(program.waiting_for_key());
  kill(program.pid(), SIGTSTP);
  EXPECT_TRUE(program.still_running_after(100ms));
  EXPECT_TRUE(program.echo_off());
  program.screen();
  program.type("x");
  EXPECT_TRUE(exited_with(program.finish(), 0));
  EXPECT_EQ(program.screen(), "");
  EXPECT_TRUE(program.settings_restored());
}

TEST(Terminal, EscapeSequenceWithAShortPauseInsideIsOneKeystroke) {
  // Bytes over ssh can arrive a few milliseconds apart. The pause is
  // measured; an attempt whose pause came out too long to tell is tried
  // again.
  constexpr auto pause = 15ms, too_long = 35ms;
  for (int attempt = 0; attempt < 5; ++attempt) {
    terminal_run program;
    program.start();
    ASSERT_TRUE(program.waiting_for_key());
    const auto before = std::chrono::steady_clock::now();
    program.type("\033");
    std::this_thread::sleep_for(pause);
    program.type("[Az");
    const bool told = std::chrono::steady_clock::now() - before < too_long;
    EXPECT_TRUE(exited_with(program.finish(), 0));
    if (told) {
      EXPECT_EQ(program.left_for_next_reader(), "z");
      return;
    }
  }
  GTEST_SKIP() << "the machine never typed the pause short enough";
}

TEST(Terminal, LoneEscEndsTheWaitSoon) {
  terminal_run program;
  program.start();
  ASSERT_TRUE(program.waiting_for_key());
  const auto before = std::chrono::steady_clock::now();
  program.type("\033");
  EXPECT_TRUE(exited_with(program.finish(), 0));
  EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
}

TEST(Terminal, StartedInTheBackgroundWithSIGTTOUIgnoredSaysTheTerminalIsHeld) {
  // Then no terminal call stops it, and each goes through from the
  // background: it must notice, not try again for ever.
  rusage before, after;
  getrusage(RUSAGE_CHILDREN, &before);
  terminal_run program({.background = true, .ttou_ignored = true});
  program.start();
  EXPECT_TRUE(exited_with(program.finish(), 1));
  getrusage(RUSAGE_CHILDREN, &after);
  const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  const double cpu =
      seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_stime);
  EXPECT_LT(cpu, 0.5) << "it spun";
  EXPECT_TRUE(one_line_saying(program.errors(), "variant3: the terminal is held by another job")) << program.errors();
  EXPECT_EQ(program.screen().find(clear_screen), std::string::npos) << "cleared from the background";
  EXPECT_TRUE(program.settings_restored());
}

struct terminal_type_case {
  const char *term;
  bool cleared;
};

const terminal_type_case terminal_types[] = {
    {"xterm", true}, {"linux", true}, {nullptr, true}, {"", true}, {"dumb", false},
};

TEST(Terminal, ClearsUnlessTheTerminalIsDumbAndWaitsEitherWay) {
  for (const auto &t : terminal_types) {
    SCOPED_TRACE(t.term ? t.term : "TERM unset");
    terminal_run program({.term = t.term});
    program.start();
    ASSERT_TRUE(program.waiting_for_key());
    EXPECT_EQ(program.screen(), (t.cleared ? clear_screen : "") + fixture::expected_output());
    program.type("x");
    EXPECT_TRUE(exited_with(program.finish(), 0));
    EXPECT_TRUE(program.settings_restored());
  }
}

TEST(Terminal, ErrorWithStandardErrorClosedGoesNowhereNotToTheTerminal) {
  // The terminal is opened while descriptor 2 is free and must not take it.
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  terminal_run program({.out = full, .err_closed = true});
  close(full);
  program.start();
  EXPECT_TRUE(exited_with(program.finish(), 1));
  EXPECT_EQ(program.screen(), clear_screen);
  EXPECT_TRUE(program.settings_restored());
}

TEST(Terminal, TerminalClosedDuringTheWaitWithHangUpIgnoredIsAFailure) {
  // As under nohup: SIGHUP stays ignored, so the shell's passing it on when
  // the terminal goes does not end the program; the lost terminal does.
  terminal_run program({.hangup_ignored = true});
  program.start();
  ASSERT_TRUE(program.waiting_for_key());
  kill(program.pid(), SIGHUP);
  EXPECT_TRUE(program.still_running_after(50ms));
  program.hang_up();
  EXPECT_TRUE(exited_with(program.finish(), 1));
  EXPECT_TRUE(one_line_saying(program.errors(), "variant3: no key read: the terminal has gone")) << program.errors();
}

TEST(Terminal, WaitsForTheTerminalNotForStandardInput) {
  pipe_ends input;
  ASSERT_EQ(write(input.write, "x\n", 2), 2);
  input.close_write();
  terminal_run program({.in = input.read});
  program.start();
  ASSERT_TRUE(program.waiting_for_key());
  EXPECT_TRUE(program.still_running_after(200ms));
  program.type("k");
  EXPECT_TRUE(exited_with(program.finish(), 0));
  EXPECT_EQ(drain(input.read, 0ms), "x\n");
}

TEST(Terminal, OutputToAFileWhileClearAndKeyUseTheTerminal) {
  temp_file output;
  terminal_run program({.out = output.fd()});
  program.start();
  ASSERT_TRUE(program.waiting_for_key());
  EXPECT_EQ(program.screen(), clear_screen);
  EXPECT_EQ(output.contents(), fixture::expected_output());
  program.type("k");
  EXPECT_TRUE(exited_with(program.finish(), 0));
  EXPECT_EQ(output.contents(), fixture::expected_output());
}

TEST(Terminal, ClosedOutputIsAnErrorEvenWithTheTerminalOpen) {
  // The terminal is opened first and would take the free descriptor 1.
  terminal_run program({.out_closed = true});
  program.start();
  EXPECT_TRUE(exited_with(program.finish(), 1));
  EXPECT_TRUE(one_line_saying(program.errors(), "variant3: write error: ")) << program.errors();
  EXPECT_EQ(program.screen(), clear_screen);
  EXPECT_TRUE(program.settings_restored());
}

// Standard output of a run with no controlling terminal.
enum class output_kind { file, full_device, closed, broken_pipe, slow_nonblocking_pipe };

struct detached_case {
  const char *name;
  output_kind kind;
  int code;           // exit status, or -1 when killed by a signal
  int signal;         // the signal when code is -1
  const char *errors; // the program's own words, or "" for nothing at all
};

const detached_case detached_cases[] = {
    {"file", output_kind::file, 0, 0, ""},
    {"full device", output_kind::full_device, 1, 0, "variant3: write error: "},
    {"closed", output_kind::closed, 1, 0, "variant3: write error: "},
    {"pipe nobody reads", output_kind::broken_pipe, -1, SIGPIPE, ""},
    {"non-blocking pipe read late", output_kind::slow_nonblocking_pipe, 0, 0, ""},
};

TEST(NoTerminal, RunsThroughWithoutWaitingAndReportsLostOutput) {
  for (const auto &c : detached_cases) {
    SCOPED_TRACE(c.name);
    temp_file output, errors;
    pipe_ends pipe;
    std::string filler;
    int out = output.fd();
    if (c.kind == output_kind::full_device)
      out = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (c.kind == output_kind::broken_pipe || c.kind == output_kind::slow_nonblocking_pipe)
      out = pipe.write;
    if (c.kind == output_kind::broken_pipe)
      pipe.close_read();
    if (c.kind == output_kind::slow_nonblocking_pipe) {
      // Leave room for less than one text, so writes fall short and then
      // find the pipe full.
      fcntl(out, F_SETFL, fcntl(out, F_GETFL) | O_NONBLOCK);
      filler.assign(static_cast<size_t>(fcntl(out, F_GETPIPE_SZ)) - 40, '.');
      ASSERT_EQ(write(out, filler.data(), filler.size()), ssize_t(filler.size()));
    }

    const pid_t pid = fork();
    if (pid == 0) {
      setsid();
      const int none = open("/dev/null", O_RDONLY);
      dup2(none, STDIN_FILENO);
      if (c.kind == output_kind::closed)
        close(STDOUT_FILENO);
      else
        dup2(out, STDOUT_FILENO);
      dup2(errors.fd(), STDERR_FILENO);
      signal(SIGPIPE, SIG_DFL);
      execl(VARIANT3_PROGRAM, VARIANT3_PROGRAM, static_cast<char *>(nullptr));
      _exit(127);
    }
    std::string got = output.contents();
    if (c.kind == output_kind::slow_nonblocking_pipe) {
      std::this_thread::sleep_for(100ms);
      pipe.close_write();
      got = drain(pipe.read, patience).substr(filler.size());
    }
    const auto status = reap(pid, patience);
    if (c.kind == output_kind::file)
      got = output.contents();
    if (c.code >= 0) {
      EXPECT_TRUE(exited_with(status, c.code));
    } else {
      EXPECT_TRUE(killed_by(status, c.signal));
    }
    if (*c.errors == '\0') {
      EXPECT_EQ(errors.contents(), "");
    } else {
      EXPECT_TRUE(one_line_saying(errors.contents(), c.errors)) << errors.contents();
    }
    if (c.code == 0) {
      EXPECT_EQ(got, fixture::expected_output());
    }
    if (c.kind == output_kind::full_device)
      close(out);
  }
}

#if defined(__x86_64__)

// Runs the program with no terminal under ptrace, cutting every write to
// standard output down to at most `most` bytes, as a slow socket or a
// terminal might take it. Returns its status.
std::optional<int> run_with_short_writes(int out, unsigned long long most) {
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int none = open("/dev/null", O_RDONLY);
    dup2(none, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    raise(SIGSTOP);
    execl(VARIANT3_PROGRAM, VARIANT3_PROGRAM, static_cast<char *>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0); // stopped before the exec
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
  bool entering = true;
  for (int sig = 0; ptrace(PTRACE_SYSCALL, pid, nullptr, sig) == 0; sig = 0) {
    if (waitpid(pid, &status, 0) != pid || WIFEXITED(status) || WIFSIGNALED(status))
      break;
    if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      user_regs_struct regs;
      ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
      if (entering && regs.orig_rax == SYS_write && regs.rdi == STDOUT_FILENO && regs.rdx > most) {
        regs.rdx = most;
        ptrace(PTRACE_SETREGS, pid, nullptr, &regs);
      }
      entering = !entering;
    } else if (WSTOPSIG(status) != SIGTRAP && WSTOPSIG(status) != SIGSTOP) {
      sig = WSTOPSIG(status); // the program's own signal, passed on
    }
  }
  return status;
}

TEST(NoTerminal, OutputThatTakesPartOfEachWriteComesOutWhole) {
  for (unsigned long long most : {1ull, 5ull, 60ull}) {
    SCOPED_TRACE(most);
    temp_file output;
    const auto status = run_with_short_writes(output.fd(), most);
    EXPECT_TRUE(exited_with(status, 0));
    EXPECT_EQ(output.contents(), fixture::expected_output());
  }
}

#endif

} // namespace
