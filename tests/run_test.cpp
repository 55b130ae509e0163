// The run against a console that records what it is asked to do.
#include "console/console.hpp"
#include "fixture.hpp"
#include "run.hpp"
#include "texts.hpp"

#include <gtest/gtest.h>

#include <cstring>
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

void write_text(const unsigned char *text) {
  const char *begin = reinterpret_cast<const char *>(text);
  calls.push_back({"write", std::string(begin, std::strchr(begin, '$'))});
}

void wait_for_key() { calls.push_back({"wait", {}}); }

void end_program() { calls.push_back({"end", {}}); }

namespace {

TEST(Run, ClearsWritesInOrderWaitsAfterAllOutputThenEnds) {
  const text<62> stored = work_text;
  calls.clear();
  run();
  work_text = stored; // the run leaves it rewritten

  std::vector<std::string> order;
  std::string output;
  std::vector<size_t> lengths;
  for (const auto &c : calls) {
    order.push_back(c.what);
    if (c.what == "write") {
      output += c.bytes;
      lengths.push_back(c.bytes.size());
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"clear", "write", "write", "write", "write", "write", "write", "write",
                                             "wait", "end"}));
  EXPECT_EQ(lengths, (std::vector<size_t>{61, 65, 67, 39, 61, 37, 61}));
  // Byte for byte, the source line as stored and the work line after the
  // first task and after both.
  EXPECT_EQ(output, fixture::read_bytes("output.hex"));
}

} // namespace
