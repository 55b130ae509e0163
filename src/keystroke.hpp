// Where one keystroke ends in the bytes a terminal sends for it.
#pragma once

// How the terminal encodes the characters it sends.
enum class key_encoding : unsigned char { utf8, cp866 };

// Takes a keystroke's bytes one at a time and says which one was its last.
// A keystroke is one character (a UTF-8 sequence, or one byte in code
// page 866), a special key's escape sequence (Esc [ parameters final,
// Esc O x), or Esc and one character (Alt+key). A byte that breaks a
// character or a sequence has been read all the same, so it ends the
// keystroke. Esc on its own never ends here: the caller ends it when no
// byte follows soon.
class keystroke {
public:
  explicit constexpr keystroke(key_encoding encoding) : encoding_(encoding) {}

  // Takes the next byte; true if it completes the keystroke.
  bool take(unsigned char byte);

private:
  // What the bytes so far leave open.
  enum class state : unsigned char { start, escape, control_sequence, ss3, character };

  // Starts a character with byte; true if that byte is all of it.
  bool begin_character(unsigned char byte);

  key_encoding encoding_;
  state state_ = state::start;
  unsigned char continuations_ = 0; // still to come in a UTF-8 character
};
