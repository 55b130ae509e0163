// Code page 866 texts as UTF-8, worked out by the compiler: a UTF-8
// terminal is sent the same characters, and a run converts nothing.
#pragma once

#include "cp866.hpp"
#include "texts.hpp"

// How many UTF-8 bytes a code page 866 byte becomes.
constexpr unsigned utf8_size(unsigned char byte) {
  const char16_t c = cp866_to_unicode(byte);
  return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

// How many UTF-8 bytes the characters of t before its '$' become.
template <unsigned size> consteval unsigned utf8_length(const text<size> &t) {
  unsigned n = 0;
  for (unsigned i = 0; t.bytes[i] != '$'; ++i)
    n += utf8_size(t.bytes[i]);
  return n;
}

// The UTF-8 form of a text: exactly its bytes, with no '$'.
template <unsigned length> struct utf8_text { unsigned char bytes[length]; };

template <const auto &t> consteval utf8_text<utf8_length(t)> to_utf8() {
  utf8_text<utf8_length(t)> out{};
  unsigned n = 0;
  for (unsigned i = 0; t.bytes[i] != '$'; ++i) {
    const char16_t c = cp866_to_unicode(t.bytes[i]);
    if (c < 0x80) {
      out.bytes[n++] = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
      out.bytes[n++] = static_cast<unsigned char>(0xC0 | c >> 6);
      out.bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else {
      out.bytes[n++] = static_cast<unsigned char>(0xE0 | c >> 12);
      out.bytes[n++] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
      out.bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The UTF-8 form of the constant text t.
template <const auto &t> inline constexpr utf8_text<utf8_length(t)> utf8_of = to_utf8<t>();

// True if every byte of t is ASCII, the same in code page 866 and UTF-8.
template <unsigned size> consteval bool is_ascii(const text<size> &t) {
  for (unsigned char byte : t.bytes)
    if (byte >= 0x80)
      return false;
  return true;
}

// work_text changes while the program runs, so the compiler cannot convert
// it; it needs no conversion, being ASCII, and the passes keep it so
// (passes.hpp).
static_assert(is_ascii(work_text_as_stored), "work_text must be ASCII to be written as UTF-8 unconverted");
