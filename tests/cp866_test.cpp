/*
 * Checks cp866_to_unicode against iconv for all 256 byte values.
 */
#include "cp866.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// The C library's own code page 866, as UTF-32, for one byte.
char32_t reference(unsigned char byte) {
  // UTF-32LE fixes the byte order, so iconv writes no byte order mark and one character fills the
  // four bytes of out.
  iconv_t cd = iconv_open("UTF-32LE", "CP866");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[4] = {};
  char *src = in, *dst = reinterpret_cast<char *>(out);
  size_t left = 1, room = 4;
  EXPECT_NE(iconv(cd, &src, &left, &dst, &room), static_cast<size_t>(-1));
  iconv_close(cd);
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

TEST(Cp866, EveryByteMapsAsTheCLibraryMapsIt) {
  // The counter is unsigned, as an unsigned char would wrap from 255 to 0 and never end the loop.
  for (unsigned b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(static_cast<char32_t>(cp866_to_unicode(static_cast<unsigned char>(b))),
              reference(static_cast<unsigned char>(b)));
  }
}

} // namespace
