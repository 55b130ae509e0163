// The console on DOS: the BIOS clears the screen and reads the key, DOS
// writes the texts and ends the program. Built as a .COM program.
#include "console.hpp"

#include "../run.hpp"

namespace {

// Every BIOS and DOS call goes through intcall: AH selects the function,
// and AL or DX carries its argument for the functions that take one. The
// registers are loaded here with 8- and 16-bit moves, where the compiler
// would use 32-bit ones, each a byte or two longer in 16-bit code. AX and
// DX come back changed; the other registers are kept.
template <unsigned char vector> inline void intcall(unsigned char ah) {
  asm volatile("movb %b0, %%ah\n\t"
               "int %1"
               :
               : "qi"(ah), "i"(vector)
               : "ax", "cc", "memory");
}
template <unsigned char vector> inline void intcall(unsigned char ah, unsigned char al) {
  asm volatile("movw %w0, %%ax\n\t"
               "int %1"
               :
               : "ri"(static_cast<unsigned short>(ah << 8 | al)), "i"(vector)
               : "ax", "cc", "memory");
}
template <unsigned char vector> inline void intcall(unsigned char ah, const void *dx) {
  // A .COM lives in one 64 KiB segment, so DX takes the offset in full.
  asm volatile("movb %b0, %%ah\n\t"
               "movw %w1, %%dx\n\t"
               "int %2"
               :
               : "qi"(ah), "ri"(dx), "i"(vector)
               : "ax", "dx", "cc", "memory");
}

} // namespace

// DOS starts a .COM at offset 100h with CS = DS = ES = SS, on whatever x86
// the PC has. The entry makes FLAGS what the run relies on, whatever the
// loader or a debugger left: interrupts enabled (the BIOS keyboard wait
// needs them), the trap flag and the direction flag (LODSB counts up)
// clear. Then it falls through into run, which the linker places right
// after it. The mnemonics spell out their 16-bit size (pushw, popfw): in
// the compiler's 16-bit mode plain pushes and pops are 32-bit.
extern "C" [[gnu::naked, gnu::used, gnu::section(".text.start")]] void start() {
  asm("movw $0x0202, %%ax\n\t" // IF and the always-set bit 1
      "pushw %%ax\n\t"
      "popfw\n"
      // No jump: cmake/dos.ld checks that run comes next.
      ".globl start_end, start_next\n"
      "start_end:\n\t"
      ".set start_next, %P0" ::"i"(run));
  __builtin_unreachable(); // no trap after it: run follows
}

// Video mode 03h: 80 by 25 colour text, which also clears the screen.
void set_screen_mode() { intcall<0x10>(0x00, 0x03); }

// DOS function 09h writes everything before the '$'.
void write_stored_text(const unsigned char *text) { intcall<0x21>(0x09, text); }

// BIOS keyboard function 00h waits for a keystroke and takes it out of
// the buffer.
void wait_for_key() { intcall<0x16>(0x00); }

// DOS function 4Ch with return code 0 does not come back.
void end_program() {
  constexpr unsigned char status = 0;
  intcall<0x21>(0x4C, status);
  __builtin_unreachable();
}
