// The two letter rewrites, each in place over the first scan_length bytes.
#pragma once

// How many bytes, from the first, each pass examines, whatever they hold.
inline constexpr unsigned scan_length = 32;

// The bytes a pass rewrites: low to high, both included.
struct byte_range {
  unsigned char low, high;
};

// Latin b and c become B and C: bit 20h cleared.
inline constexpr byte_range raised = {'b', 'c'};
inline constexpr unsigned char raise_mask = 0xDF;
void raise_b_and_c(unsigned char *text);

// Latin A to Z become a to z: 20h added.
inline constexpr byte_range lowered = {'A', 'Z'};
inline constexpr unsigned char lower_offset = 0x20;
void lower_capitals(unsigned char *text);

// Both passes turn ASCII letters into ASCII letters, so a text that is
// ASCII stays ASCII through them.
static_assert(raised.high < 0x80 && (raised.high & raise_mask) < 0x80 && lowered.high + lower_offset < 0x80);
