#include "passes.hpp"

#include "texts.hpp"

static_assert(scan_length <= sizeof work_text.bytes, "the window must lie inside work_text");

namespace {

// Computes the new value of byte x, found at position i, and stores it.
using rewrite_step = void (*)(unsigned char *text, unsigned i, unsigned char x);

// Hands every byte of the window that lies in range to step.
template <byte_range range, rewrite_step step> void scan(unsigned char *text) {
  for (unsigned i = 0; i < scan_length; ++i) {
    const unsigned char x = text[i];
    if (x >= range.low && x <= range.high)
      step(text, i, x);
  }
}

// Clearing bit 20h makes the capital.
void raise(unsigned char *text, unsigned i, unsigned char x) { text[i] = x & raise_mask; }

// Adding 20h makes the lower-case letter.
void lower(unsigned char *text, unsigned i, unsigned char x) { text[i] = x + lower_offset; }

} // namespace

void raise_b_and_c(unsigned char *text) { scan<raised, raise>(text); }

void lower_capitals(unsigned char *text) { scan<lowered, lower>(text); }
