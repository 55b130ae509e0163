// The run against a console that records what it is asked to do.
#include "console/console.hpp"
#include "fixture.hpp"
#include "run.hpp"
#include "texts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct call {
  std::string what;  // "clear", "write", "wait" or "end"
  std::string bytes; // for a write, what it sent
};

std::vector<call> calls;

} // namespace

void set_screen_mode() { calls.push_back({"clear", {}}); }

void write_bytes(const unsigned char *bytes, unsigned n) {
  calls.push_back({"write", std::string(reinterpret_cast<const char *>(bytes), n)});
}

void wait_for_key() { calls.push_back({"wait", {}}); }

void end_program() { calls.push_back({"end", {}}); }

namespace {

TEST(Run, ClearsWritesInOrderWaitsAfterAllOutputThenEnds) {
  const text<62> stored = work_text;
  calls.clear();
  run();
  work_text = stored; // the run leaves it rewritten

  std::vector<std::string> order, writes;
  for (const auto &c : calls) {
    order.push_back(c.what);
    if (c.what == "write")
      writes.push_back(c.bytes);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"clear", "write", "write", "write", "write", "write", "write", "write",
                                             "wait", "end"}));
  // Byte for byte, in this build's encoding, one text a write: the title,
  // the heading and the source line of two lines each, then the first
  // task's heading, the work line after it, the second task's heading and
  // the work line after both.
  const std::string expected = fixture::expected_output();
  std::vector<std::string> expected_writes;
  size_t at = 0;
  for (int lines : {2, 2, 2, 1, 2, 1, 2}) {
    size_t end = at;
    for (int i = 0; i < lines; ++i)
      end = expected.find("\r\n", end) + 2;
    expected_writes.push_back(expected.substr(at, end - at));
    at = end;
  }
  EXPECT_EQ(at, expected.size());
  EXPECT_EQ(writes, expected_writes);
}

} // namespace
