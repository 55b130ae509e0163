// What the run needs of the platform. Each platform has one source file
// here that provides these four and the program's entry, which calls run().
#pragma once

// Text screen cleared, cursor at the top left, before any text is written.
void set_screen_mode();

// Every byte before the text's '$' sent to standard output, in order, and
// written by the time this returns.
void write_text(const unsigned char *text);

// Blocks until one keystroke comes from the keyboard (not standard input);
// the key is consumed and not echoed.
void wait_for_key();

// Ends the program with status 0.
void end_program();
