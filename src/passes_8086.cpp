// The two letter rewrites for DOS, in 8086 code: the compiler's 16-bit code
// needs a 386, and these must run on an 8088. passes.cpp is their reference;
// tests/dos/check-passes holds the two equal.
//
// Each pass is one loop over the window: LODSB fetches the byte, one
// subtraction and one unsigned compare test the range (x - low <= high - low),
// and the rewrite acts on the byte in place at -1(SI). The text's address,
// the window and the bounds come in as "i" operands, so nothing here repeats
// a number of passes.hpp; a pass not inlined into a run that hands it
// work_text does not compile ("impossible constraint"), which also keeps out
// the 386 call and return of an out-of-line function. SI is saved by hand
// with a 16-bit push, where a clobber would make the compiler save ESI; CX
// and AX are scratch.
#include "passes.hpp"

// One pass: every byte of the window from text on that lies in low..high
// gets step, an instruction on the byte at -1(%si), just read.
#define SCAN_8086(text, low, high, step)                                                                               \
  asm volatile("pushw %%si\n\t"                                                                                        \
               "movw $%c0, %%si\n\t"                                                                                   \
               "movw $%c1, %%cx\n"                                                                                     \
               "1:\n\t"                                                                                                \
               "lodsb\n\t"                                                                                             \
               "subb $%c2, %%al\n\t"                                                                                   \
               "cmpb $%c3, %%al\n\t"                                                                                   \
               "ja 2f\n\t" step "\n"                                                                                   \
               "2:\n\t"                                                                                                \
               "loop 1b\n\t"                                                                                           \
               "popw %%si"                                                                                             \
               :                                                                                                       \
               : "i"(text), "i"(scan_length), "i"(low), "i"((high) - (low))                                            \
               : "ax", "cx", "cc", "memory")

// Clearing bit 20h makes the capital.
void raise_b_and_c(unsigned char *text) { SCAN_8086(text, 'b', 'c', "andb $0xDF, -1(%%si)"); }

// Adding 20h makes the lower-case letter.
void lower_capitals(unsigned char *text) { SCAN_8086(text, 'A', 'Z', "addb $0x20, -1(%%si)"); }
