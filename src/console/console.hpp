// What the run needs of the platform. Each platform has one source file
// here that provides these and the program's entry, which calls run().
#pragma once

#include "../texts.hpp"

// Text screen cleared, cursor at the top left, before any text is written.
void set_screen_mode();

// write_text<t>(): the characters of text t before its '$' sent to standard
// output, in order, in the platform's encoding, and written by the time it
// returns. Each platform provides it through one function of its own.
#if VARIANT3_POSIX

// Sends all n bytes to standard output.
void write_bytes(const unsigned char *bytes, unsigned n);

#if VARIANT3_CP866
// A code page 866 terminal takes the bytes as stored.
template <const auto &t> inline void write_text() { write_bytes(t.bytes, sizeof t.bytes - 1); }
#else
#include "../utf8.hpp"
// A UTF-8 terminal takes each constant text in the UTF-8 form the compiler
// made of it, and work_text as it is (ASCII).
template <const auto &t> inline constexpr bool is_work_text = false;
template <> inline constexpr bool is_work_text<work_text> = true;
template <const auto &t> inline void write_text() {
  if constexpr (is_work_text<t>)
    write_bytes(t.bytes, sizeof t.bytes - 1);
  else
    write_bytes(utf8_of<t>.bytes, sizeof utf8_of<t>.bytes);
}
#endif

#else

// Sends every byte of text before its '$' (DOS function 09h's own form).
void write_stored_text(const unsigned char *text);

template <const auto &t> inline void write_text() { write_stored_text(t.bytes); }

#endif

// Blocks until one keystroke comes from the keyboard (not standard input);
// the key is consumed and not echoed.
void wait_for_key();

// Ends the program with status 0.
void end_program();
