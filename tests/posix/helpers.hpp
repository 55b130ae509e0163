// What the end-to-end tests of the built program share: files, pipes,
// reading without blocking, and waiting for a child with a time limit.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace test {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// Long enough for a slow sanitizer build; only a hang comes near it.
constexpr milliseconds patience = 10s;

inline const std::string clear_screen = "\033[0m\033[H\033[2J";

// A file in the temporary folder, removed afterwards.
class temp_file {
public:
  temp_file() : fd_(mkstemp(path_)) {}
  ~temp_file() {
    close(fd_);
    unlink(path_);
  }
  int fd() const { return fd_; }
  std::string path() const { return path_; }
  std::string contents() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

private:
  char path_[32] = "/tmp/variant3-test-XXXXXX";
  int fd_;
};

// Both ends of a pipe.
struct pipe_ends {
  int read = -1, write = -1;
  pipe_ends() {
    int fds[2];
    if (::pipe(fds) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~pipe_ends() {
    close_read();
    close_write();
  }
  void close_read() {
    if (read >= 0)
      close(read);
    read = -1;
  }
  void close_write() {
    if (write >= 0)
      close(write);
    write = -1;
  }
};

// Everything that can be read from fd within wait, without blocking on it.
inline std::string drain(int fd, milliseconds wait) {
  std::string got;
  struct pollfd p = {fd, POLLIN, 0};
  char buffer[4096];
  while (poll(&p, 1, static_cast<int>(wait.count())) > 0) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0)
      break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// Waits for the child to end; kills it and gives nothing if it does not.
inline std::optional<int> reap(pid_t pid, milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid)
      return status;
    std::this_thread::sleep_for(5ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return std::nullopt;
}

// The fields of /proc/PID/stat after the process's name, the state first;
// nothing once the process has gone, even between the open and the read.
inline std::optional<std::vector<std::string>> process_state(pid_t pid) {
  const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return std::nullopt;
  std::string line;
  char buffer[1024];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0)
    line.append(buffer, static_cast<size_t>(n));
  close(fd);
  const size_t name_end = line.rfind(')');
  if (n < 0 || name_end == std::string::npos)
    return std::nullopt;
  std::istringstream fields(line.substr(name_end + 1));
  return std::vector<std::string>{std::istream_iterator<std::string>(fields), {}};
}

inline bool exited_with(const std::optional<int> &status, int code) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

inline bool killed_by(const std::optional<int> &status, int sig) {
  return status && WIFSIGNALED(*status) && WTERMSIG(*status) == sig;
}

// True if errors is one line that begins with the program's own words,
// whatever words the C library's strerror adds after them.
inline bool one_line_saying(const std::string &errors, const std::string &own) {
  return errors.size() > own.size() && errors.compare(0, own.size(), own) == 0 && errors.back() == '\n' &&
         errors.find('\n') == errors.size() - 1;
}

// What a terminal's settings are, as far as the program may touch them.
inline std::string settings_of(const termios &t) {
  return std::to_string(t.c_iflag) + " " + std::to_string(t.c_oflag) + " " + std::to_string(t.c_lflag) + " " +
         std::to_string(t.c_cc[VMIN]) + " " + std::to_string(t.c_cc[VTIME]);
}

// Forks onto a new pseudo-terminal of 80 by 25, the child's controlling
// terminal, as forkpty does. The child leaves no core file behind, whatever
// ends it or the programs it starts (SIGQUIT among the tests' signals).
inline pid_t fork_on_terminal(int &master) {
  struct winsize size = {};
  size.ws_row = 25;
  size.ws_col = 80;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    const struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
  }
  return pid;
}

} // namespace test
