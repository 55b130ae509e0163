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

// One pass: every byte of the window from text on that lies in range is
// rewritten in place by the instruction op (ANDB, ADDB) with operand.
#define SCAN_8086(text, range, op, operand)                                                                            \
  asm volatile("pushw %%si\n\t"                                                                                        \
               "movw $%c0, %%si\n\t"                                                                                   \
               "movw $%c1, %%cx\n"                                                                                     \
               "1:\n\t"                                                                                                \
               "lodsb\n\t"                                                                                             \
               "subb $%c2, %%al\n\t"                                                                                   \
               "cmpb $%c3, %%al\n\t"                                                                                   \
               "ja 2f\n\t" op " $%c4, -1(%%si)\n"                                                                      \
               "2:\n\t"                                                                                                \
               "loop 1b\n\t"                                                                                           \
               "popw %%si"                                                                                             \
               :                                                                                                       \
               : "i"(text), "i"(scan_length), "i"(range.low), "i"(range.high - range.low), "i"(operand)                \
               : "ax", "cx", "cc", "memory")

// Clearing bit 20h makes the capital.
void raise_b_and_c(unsigned char *text) { SCAN_8086(text, raised, "andb", raise_mask); }

// Adding 20h makes the lower-case letter.
void lower_capitals(unsigned char *text) { SCAN_8086(text, lowered, "addb", lower_offset); }
