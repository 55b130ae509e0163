/*
 * Writes the headings and the source line, then rewrites work_text in place twice, showing it
 * after each pass, and waits for a key.
 */
#include "run.hpp"

#include "console/console.hpp"
#include "passes.hpp"
#include "texts.hpp"

void run() {
  set_screen_mode();
  write_text<title_text>();
  write_text<source_heading_text>();
  write_text<source_line_text>();
  write_text<raise_heading_text>();
  raise_b_and_c(work_text.bytes);
  write_text<work_text>();
  write_text<lower_heading_text>();
  lower_capitals(work_text.bytes); // still holds the capitals just made
  write_text<work_text>();
  wait_for_key();
  end_program();
}
