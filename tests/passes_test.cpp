/*
 * Runs the two passes over byte strings and checks which bytes change. The table covers the edges
 * of each letter range, the end of the window and bytes above 0x7F. The passes work on copies, so
 * work_text itself keeps its starting value for each test.
 */
#include "passes.hpp"
#include "texts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pass = void (*)(unsigned char *);

// 40 bytes: the 32 of the window and 8 beyond it, filled with hyphens
// around what a case puts at a position.
std::string window(const std::string &at_start, size_t position = 0) {
  // The replacement takes the place of as many hyphens, so the length stays 40 while the text
  // fits: "cb" at 31 puts c on the last position examined and b on the first one beyond.
  std::string bytes(40, '-');
  bytes.replace(position, at_start.size(), at_start);
  return bytes;
}

// Both ends are included: 0x80 to 0xA7 gives 40 bytes, enough for the window. The counter is wider
// than a byte, so a last of 0xFF would also end.
std::string all_bytes(unsigned char first, unsigned char last) {
  std::string bytes;
  for (unsigned b = first; b <= last; ++b)
    bytes.push_back(static_cast<char>(b));
  return bytes;
}

// Must stand before cases, which copies it while being initialised. work_text is constinit and so
// already has its value by then.
const std::string stored_work_text(reinterpret_cast<const char *>(work_text.bytes), sizeof work_text.bytes);

struct pass_case {
  const char *name;
  std::vector<pass> passes; // run in this order
  std::string before;
  std::string after;
};

const pass_case cases[] = {
    {"raise: a and d are not in range, b and c are", {raise_b_and_c}, window("abcd"), window("aBCd")},
    {"lower: @ and [ are not in range, A and Z are", {lower_capitals}, window("@AZ["), window("@az[")},
    {"raise: position 31 is examined, 32 is not", {raise_b_and_c}, window("cb", 31), window("Cb", 31)},
    {"lower: position 31 is examined, 32 is not", {lower_capitals}, window("AZ", 31), window("aZ", 31)},
    {"raise: code page 866 letters untouched", {raise_b_and_c}, all_bytes(0x80, 0xA7), all_bytes(0x80, 0xA7)},
    {"lower: code page 866 capitals untouched", {lower_capitals}, all_bytes(0x80, 0xA7), all_bytes(0x80, 0xA7)},
    {"raise: nothing in range, nothing changes",
     {raise_b_and_c},
     window("\r\n$ 09aBCdz~\x7f\xe1\xff\x01", 0),
     window("\r\n$ 09aBCdz~\x7f\xe1\xff\x01", 0)},
    {"lower: nothing in range, nothing changes",
     {lower_capitals},
     window("\r\n$ 09@[`az~\x7f\x80\x9f\xff", 0),
     window("\r\n$ 09@[`az~\x7f\x80\x9f\xff", 0)},
    {"raise on work_text: b at 2 and c at 4",
     {raise_b_and_c},
     stored_work_text,
     "TuBeCor Selwind KORVALESTO\r\n-------------------------------\r\n$"},
    {"both on work_text: every capital lowered, the raised ones too",
     {raise_b_and_c, lower_capitals},
     stored_work_text,
     "tubecor selwind korvalesto\r\n-------------------------------\r\n$"},
};

// Positions where two strings of one length differ.
std::vector<size_t> changed(const std::string &a, const std::string &b) {
  std::vector<size_t> at;
  // Only a's size bounds the loop, so b must not be shorter, and extra bytes in a longer b would
  // go unnoticed.
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      at.push_back(i);
  return at;
}

TEST(Passes, RewriteExactlyTheBytesInRangeInsideTheWindow) {
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The passes are given no length, so a shorter string must stop the test before they run.
    ASSERT_GE(c.before.size(), scan_length);
    std::string bytes = c.before;
    for (pass p : c.passes)
      p(reinterpret_cast<unsigned char *>(bytes.data()));
    // Comparing positions makes a failure list where the bytes differ, beyond the window too.
    EXPECT_EQ(changed(bytes, c.after), std::vector<size_t>{});
  }
}

TEST(Passes, ChangeOnWorkTextExactlyTheDocumentedPositions) {
  std::string bytes = stored_work_text;
  auto *data = reinterpret_cast<unsigned char *>(bytes.data());
  raise_b_and_c(data);
  EXPECT_EQ(changed(stored_work_text, bytes), (std::vector<size_t>{2, 4}));
  // The second pass overwrites bytes, so its starting point is kept here for the comparison.
  const std::string raised = bytes;
  lower_capitals(data);
  // T is at 0, S at 8 and KORVALESTO at 16 to 25; 2 and 4 are the B and C the first pass raised.
  EXPECT_EQ(changed(raised, bytes), (std::vector<size_t>{0, 2, 4, 8, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}));
}

} // namespace
