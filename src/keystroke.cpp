#include "keystroke.hpp"

namespace {

constexpr unsigned char esc = 0x1B;

// How many continuation bytes a UTF-8 lead byte announces; 0 for a byte
// that cannot begin a longer character.
unsigned char continuations_after(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF)
    return 1;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 2;
  if (lead >= 0xF0 && lead <= 0xF4)
    return 3;
  return 0;
}

bool is_continuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// Parameter and intermediate bytes of a control sequence, before its final.
bool is_sequence_middle(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }

} // namespace

bool keystroke::begin_character(unsigned char byte) {
  continuations_ = encoding_ == key_encoding::utf8 ? continuations_after(byte) : 0;
  state_ = state::character;
  return continuations_ == 0;
}

bool keystroke::take(unsigned char byte) {
  switch (state_) {
  case state::start:
    if (byte != esc)
      return begin_character(byte);
    state_ = state::escape;
    return false;
  case state::escape:
    if (byte == '[')
      state_ = state::control_sequence;
    else if (byte == 'O')
      state_ = state::ss3;
    else
      return begin_character(byte); // Alt and that character
    return false;
  case state::control_sequence:
    return !is_sequence_middle(byte); // the final byte, or one that breaks it
  case state::ss3:
    return true;
  case state::character:
    return !is_continuation(byte) || --continuations_ == 0;
  }
  return true;
}
