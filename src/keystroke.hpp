// Where one keystroke ends in the bytes a terminal sends for it.
#pragma once

// How the terminal encodes the characters it sends.
enum class key_encoding : unsigned char { utf8, cp866 };

// Takes a keystroke's bytes one at a time and says which one was its last.
// A keystroke is one character (a UTF-8 sequence, or one byte in code
// page 866), a special key's escape sequence, or Esc and one character
// (Alt+key). The escape sequences: a control sequence (Esc [ parameters
// intermediates final, or ended by a $ right after its parameters, as
// rxvt ends its shifted keys); the Linux console's F1-F5 (Esc [ [ and one
// byte); a mouse report (Esc [ M and three bytes); SS3 (Esc O, parameters,
// final); and any of these or Esc with a character after a second Esc
// (Alt and that key, where Esc is the Alt prefix). A byte that breaks a
// character or a sequence has been read all the same, so it ends the
// keystroke. Esc on its own never ends here: the caller ends it when no
// byte follows within pause_ms(). Esc [ M is a mouse report only if its
// three bytes come with it: alone it is a control sequence of its own, st's
// Ctrl+Delete.
class keystroke {
public:
  explicit constexpr keystroke(key_encoding encoding) : encoding_(encoding) {}

  // Takes the next byte; true if it completes the keystroke.
  bool take(unsigned char byte);

  // How long the next byte may take, after the bytes so far, and still
  // belong to the keystroke; a longer pause ends it as it stands. A
  // terminal writes a mouse report in one go, so its bytes are there at
  // once; the bytes after an Esc may come apart, as over a slow link.
  int pause_ms() const { return state_ == state::mouse ? report_pause_ms : sequence_pause_ms; }

  static constexpr int sequence_pause_ms = 50;
  static constexpr int report_pause_ms = 5;

private:
  // What the bytes so far leave open.
  enum class state : unsigned char {
    start,
    escape,            // Esc
    alt_escape,        // Esc Esc
    csi_start,         // Esc [
    csi_parameters,    // Esc [ and parameter bytes
    csi_intermediates, // then an intermediate byte
    linux_function,    // Esc [ [
    mouse,             // Esc [ M, with remaining_ bytes to come
    ss3,               // Esc O, and any parameter bytes
    character,         // a UTF-8 character, with remaining_ bytes to come
  };

  // Starts a character with byte; true if that byte is all of it.
  bool begin_character(unsigned char byte);

  // Follows Esc (or Esc Esc) with byte; true if that ends the keystroke.
  bool after_escape(unsigned char byte);

  // Takes the next byte of a control sequence after Esc [.
  bool in_control_sequence(unsigned char byte);

  key_encoding encoding_;
  state state_ = state::start;
  unsigned char remaining_ = 0; // bytes still to come in a character or a mouse report
};
