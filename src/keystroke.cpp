#include "keystroke.hpp"

namespace {

constexpr unsigned char esc = 0x1B;
constexpr unsigned char mouse_report_bytes = 3; // button, column, row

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

// Parameter bytes of a sequence: digits, ; : < = > ?
bool is_parameter(unsigned char byte) { return byte >= 0x30 && byte <= 0x3F; }

// Intermediate bytes of a control sequence, after its parameters.
bool is_intermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x2F; }

} // namespace

bool keystroke::begin_character(unsigned char byte) {
  remaining_ = encoding_ == key_encoding::utf8 ? continuations_after(byte) : 0;
  state_ = state::character;
  return remaining_ == 0;
}

bool keystroke::after_escape(unsigned char byte) {
  if (byte == '[')
    state_ = state::csi_start;
  else if (byte == 'O')
    state_ = state::ss3;
  else if (byte == esc && state_ == state::escape)
    state_ = state::alt_escape;
  else
    return begin_character(byte); // Alt and that character
  return false;
}

bool keystroke::in_control_sequence(unsigned char byte) {
  if (state_ == state::csi_start && byte == '[') {
    state_ = state::linux_function;
    return false;
  }
  if (state_ == state::csi_start && byte == 'M') {
    state_ = state::mouse;
    remaining_ = mouse_report_bytes;
    return false;
  }
  if (state_ != state::csi_intermediates && byte == '$')
    return true; // rxvt's shifted keys end so
  if (state_ != state::csi_intermediates && is_parameter(byte)) {
    state_ = state::csi_parameters;
    return false;
  }
  if (is_intermediate(byte) || (state_ == state::csi_intermediates && is_parameter(byte))) {
    state_ = state::csi_intermediates;
    return false;
  }
  return true; // the final byte, or one that breaks the sequence
}

bool keystroke::take(unsigned char byte) {
  switch (state_) {
  case state::start:
    if (byte != esc)
      return begin_character(byte);
    state_ = state::escape;
    return false;
  case state::escape:
  case state::alt_escape:
    return after_escape(byte);
  case state::csi_start:
  case state::csi_parameters:
  case state::csi_intermediates:
    return in_control_sequence(byte);
  case state::linux_function:
    return true;
  case state::mouse:
    return --remaining_ == 0;
  case state::ss3:
    return !is_parameter(byte);
  case state::character:
    return !is_continuation(byte) || --remaining_ == 0;
  }
  return true;
}
