// The built program as a job of an interactive bash on a pseudo-terminal,
// as a user runs it: started in the background, stopped, continued and
// killed there, and orphaned; and the terminal hung up during the wait.
#include "fixture.hpp"
#include "helpers.hpp"

#include <gtest/gtest.h>

#include <dirent.h>

#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

namespace {

using namespace test;
using namespace std::chrono_literals;

// The program's command line: for a terminal that can be cleared, while the
// shell's own line editing sees a dumb one and sends no escape sequence.
const std::string program = std::string("TERM=xterm ") + VARIANT3_PROGRAM;
const std::string prompt = "<variant3-test-prompt>";

// bash -i on a pseudo-terminal of 80 by 25, its session leader, with job
// control, a prompt the test can find, and notice of a job's change of
// state at once (set -b).
class interactive_shell {
public:
  interactive_shell() {
    shell_ = fork_on_terminal(master_);
    if (shell_ == 0) {
      // A user's shell starts with every signal at its default action and
      // none blocked, whatever the test runner inherited (a background job
      // of a script has SIGINT and SIGQUIT ignored).
      for (int sig = 1; sig < NSIG; ++sig)
        signal(sig, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      // Line ends as the program writes them, so the screen compares byte
      // for byte.
      termios settings;
      tcgetattr(STDIN_FILENO, &settings);
      settings.c_oflag &= ~ONLCR;
      tcsetattr(STDIN_FILENO, TCSANOW, &settings);
      setenv("PS1", prompt.c_str(), 1);
      setenv("TERM", "dumb", 1);
      setenv("HISTFILE", "/dev/null", 1);
      unsetenv("PROMPT_COMMAND");
      execl("/bin/bash", "bash", "--norc", "--noprofile", "-i", static_cast<char *>(nullptr));
      _exit(127);
    }
    if (shows(prompt))
      enter("set -b");
    shows(prompt);
  }

  ~interactive_shell() {
    for (pid_t job : jobs())
      kill(job, SIGKILL);
    kill(shell_, SIGKILL);
    reap(shell_, patience);
    close(master_);
  }

  // Types a command line and Enter.
  void enter(const std::string &line) { type(line + "\r"); }
  void type(const std::string &keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }

  // True once text has reached the terminal after what an earlier call
  // found; what came before it is in passed().
  bool shows(const std::string &text) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
      const size_t at = seen_.find(text, from_);
      if (at != std::string::npos) {
        passed_ = seen_.substr(from_, at - from_);
        from_ = at + text.size();
        return true;
      }
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      seen_ += drain(master_, 20ms);
    }
  }
  const std::string &passed() const { return passed_; }
  // Everything the terminal has shown, for a failure's message.
  const std::string &seen() const { return seen_; }

  // True once the terminal is in the program's wait mode.
  bool in_wait_mode() {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
      termios now;
      if (tcgetattr(master_, &now) == 0 && !(now.c_lflag & ECHO) && !(now.c_lflag & ISIG))
        return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }

  // The processes the shell started, by their pids.
  std::set<pid_t> jobs() const {
    std::set<pid_t> children;
    DIR *proc = opendir("/proc");
    while (const dirent *entry = proc ? readdir(proc) : nullptr) {
      if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
        continue;
      const pid_t pid = std::stoi(entry->d_name);
      const auto fields = process_state(pid);
      // Fields 3 and 4 of proc(5): the state and the parent.
      if (fields && fields->size() > 1 && std::stoi((*fields)[1]) == shell_)
        children.insert(pid);
    }
    if (proc)
      closedir(proc);
    return children;
  }

private:
  int master_ = -1;
  pid_t shell_ = -1;
  std::string seen_, passed_;
  size_t from_ = 0;
};

// How a child of the shell ended: the wait status the kernel keeps for it
// until the shell reaps it, or -1 once reaped. Nothing if it is still alive
// after patience. The shell's own notice is not waited for: under load bash
// can leave it, and the child unreaped, until its next command.
std::optional<int> end_of(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto field = process_state(pid);
    if (!field)
      return -1;
    // Fields 3 and 52 of proc(5): the state and, for a zombie, its status.
    if (field->size() >= 50 && (*field)[0] == "Z")
      return std::stoi((*field)[49]);
    std::this_thread::sleep_for(5ms);
  }
  return std::nullopt;
}

// True if a child of the shell was killed by sig, or has been reaped.
bool ended_by(pid_t pid, int sig) {
  const auto status = end_of(pid);
  return status && (*status == -1 || killed_by(status, sig));
}

// The words of `stty -a` output, for checking single settings.
std::set<std::string> words_of(const std::string &text) {
  std::set<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;)
    words.insert(word.back() == ';' ? word.substr(0, word.size() - 1) : word);
  return words;
}

TEST(Job, StartedInTheBackgroundClearsOnlyInTheForegroundAndLeavesTheJobsSettings) {
  interactive_shell shell;
  temp_file settings;
  shell.enter("{ " + program + "; stty -a >" + settings.path() + "; } &");
  ASSERT_TRUE(shell.shows("Stopped")) << shell.seen();
  EXPECT_EQ(shell.passed().find(clear_screen), std::string::npos) << "cleared from the background";
  shell.enter("fg");
  ASSERT_TRUE(shell.shows(clear_screen)) << shell.seen();
  ASSERT_TRUE(shell.shows(fixture::expected_output())) << shell.seen();
  ASSERT_TRUE(shell.in_wait_mode());
  shell.type("x");
  ASSERT_TRUE(shell.shows(prompt)) << shell.seen();
  // What the rest of the job finds: the settings it had, not the shell's
  // line editor's.
  const auto words = words_of(settings.contents());
  for (const char *setting : {"icanon", "echo", "icrnl"}) {
    EXPECT_EQ(words.count(setting), 1u) << setting << " in: " << settings.contents();
  }
}

struct kill_case {
  const char *kill; // the shell's kill command for the job
  const char *then; // a command after it, or ""
  int sig;          // what it sends
};

// The shell continues a stopped job after SIGTERM and SIGHUP, so that they
// take effect at once; SIGINT and SIGQUIT wait until the job is continued,
// as for any program (cat among them).
const kill_case kills[] = {
    {"kill %1", "", SIGTERM},
    {"kill -HUP %1", "", SIGHUP},
    {"kill -INT %1", "bg", SIGINT},
    {"kill -QUIT %1", "bg", SIGQUIT},
};

TEST(Job, StoppedInTheBackgroundEndsByKill) {
  for (const auto &k : kills) {
    SCOPED_TRACE(k.kill);
    interactive_shell shell;
    shell.enter(program + " &");
    ASSERT_TRUE(shell.shows("Stopped")) << shell.seen();
    const auto jobs = shell.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    shell.enter(k.kill);
    if (*k.then != '\0')
      shell.enter(k.then);
    EXPECT_TRUE(ended_by(*jobs.begin(), k.sig)) << shell.seen();
    EXPECT_EQ(shell.seen().find(clear_screen), std::string::npos) << "cleared from the background";
  }
}

TEST(Job, StoppedInTheWaitThenContinuedInTheBackgroundEndsByKill) {
  interactive_shell shell;
  shell.enter(program);
  ASSERT_TRUE(shell.in_wait_mode());
  const auto jobs = shell.jobs();
  ASSERT_EQ(jobs.size(), 1u);
  kill(*jobs.begin(), SIGTSTP);
  ASSERT_TRUE(shell.shows("Stopped")) << shell.seen();
  shell.enter("bg");
  ASSERT_TRUE(shell.shows(prompt)) << shell.seen();
  shell.enter("kill %1");
  EXPECT_TRUE(ended_by(*jobs.begin(), SIGTERM)) << shell.seen();
}

TEST(Job, InAnOrphanedProcessGroupSaysTheTerminalIsHeldAndFails) {
  // The inner subshell outlives the outer one, whose process group, the
  // program's, is then orphaned: it can neither be stopped nor brought to
  // the foreground. The pause lets the shell take the terminal back first.
  interactive_shell shell;
  temp_file output, errors, status;
  shell.enter("( (sleep 0.5; " + program + " >" + output.path() + " 2>" + errors.path() + "; echo $? >" +
              status.path() + ") & )");
  ASSERT_TRUE(shell.shows(prompt)) << shell.seen();
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (status.contents().empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  EXPECT_EQ(status.contents(), "1\n");
  EXPECT_TRUE(one_line_saying(errors.contents(), "variant3: the terminal is held by another job")) << errors.contents();
  EXPECT_EQ(output.contents(), fixture::expected_output());
  shell.enter("echo done");
  ASSERT_TRUE(shell.shows("\ndone")) << shell.seen();
  EXPECT_EQ(shell.seen().find(clear_screen), std::string::npos) << "cleared the screen";
}

} // namespace
