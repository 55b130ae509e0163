// The two letter rewrites, each in place over the first scan_length bytes.
#pragma once

// How many bytes, from the first, each pass examines, whatever they hold.
inline constexpr unsigned scan_length = 32;

// Latin b and c become B and C.
void raise_b_and_c(unsigned char *text);

// Latin A to Z become a to z.
void lower_capitals(unsigned char *text);
