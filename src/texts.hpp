// The six texts the program shows, in code page 866.
#pragma once

// A text as stored: its bytes, the last of them the one '$' that ends it.
template <unsigned size> struct text { unsigned char bytes[size]; };

extern const text<62> title_text;
extern const text<66> source_heading_text;
extern const text<68> source_line_text;
extern const text<40> raise_heading_text;
extern const text<38> lower_heading_text;

// The line both passes rewrite in place; the only data that changes.
extern text<62> work_text;
