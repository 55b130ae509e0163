// The six texts the program shows, in code page 866.
#pragma once

// The most bytes a text may hold, so that a console can size a buffer for
// any of them.
inline constexpr unsigned longest_text = 80;

// A text as stored: its bytes, the last of them the one '$' that ends it.
template <unsigned size> struct text {
  static_assert(size <= longest_text, "raise longest_text");
  unsigned char bytes[size];
};

extern const text<62> title_text;
extern const text<66> source_heading_text;
extern const text<68> source_line_text;
extern const text<40> raise_heading_text;
extern const text<38> lower_heading_text;

// The line both passes rewrite in place; the only data that changes.
extern text<62> work_text;
