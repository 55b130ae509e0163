/*
 * Compares each stored text with the section of texts.hex that bears its name, then checks how its
 * bytes end.
 */
#include "fixture.hpp"
#include "texts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct stored_text {
  const char *name;
  const unsigned char *bytes;
  size_t size;
};

// Deduces the length from the text's type, so texts of different lengths fit one table; the entry
// points into t, which must outlive it.
template <unsigned n> stored_text entry(const char *name, const text<n> &t) { return {name, t.bytes, n}; }

TEST(Texts, MatchTheFixtureByteForByte) {
  auto expected = fixture::read_sections("texts.hex");
  const stored_text texts[] = {
      entry("title_text", title_text),
      entry("source_heading_text", source_heading_text),
      entry("source_line_text", source_line_text),
      entry("raise_heading_text", raise_heading_text),
      entry("lower_heading_text", lower_heading_text),
      entry("work_text", work_text),
  };
  for (const auto &t : texts) {
    SCOPED_TRACE(t.name);
    const std::string bytes(reinterpret_cast<const char *>(t.bytes), t.size);
    // A missing name ends the test here, before the lookup below could add an empty section.
    ASSERT_EQ(expected.count(t.name), 1u);
    EXPECT_EQ(bytes, expected[t.name]);
    // What writing a text relies on: one "$", at the end, after a line end.
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '$'), 1);
    // The size check above keeps size() - 3 from wrapping round, which would make substr throw.
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "\r\n$");
  }
}

} // namespace
