// The six texts the program shows, byte for byte, in code page 866. The
// non-ASCII bytes are spelt in hex; the words they make stand in the
// comment above each text. They are defined here, not in a source file, so
// that the compiler can work out other forms of them (utf8.hpp).
#pragma once

// A text as stored: its bytes, the last of them the one '$' that ends it.
template <unsigned size> struct text { unsigned char bytes[size]; };

// Never defined: a literal that calls it does not compile, and the
// compiler's message names the fault.
void text_must_hold_one_dollar_at_its_end();

// Takes a literal's bytes without the NUL the language adds after them.
template <unsigned n> consteval text<n - 1> make_text(const char (&literal)[n]) {
  text<n - 1> made{};
  for (unsigned i = 0; i < n - 1; ++i) {
    if ((literal[i] == '$') != (i == n - 2))
      text_must_hold_one_dollar_at_its_end();
    made.bytes[i] = static_cast<unsigned char>(literal[i]);
  }
  return made;
}

// "Вариант №3"
inline constexpr text<62> title_text = make_text("           "
                                                 "\x82\xA0\xE0\xA8\xA0\xAD\xE2 \xFC"
                                                 "3"
                                                 "              \r\n"
                                                 "          ------------\r\n$");

// "Исходный текст"
inline constexpr text<66> source_heading_text = make_text("         "
                                                          "\x88\xE1\xE5\xAE\xA4\xAD\xEB\xA9 \xE2\xA5\xAA\xE1\xE2"
                                                          "              \r\n"
                                                          "        ----------------\r\n$");

inline constexpr text<68> source_line_text = make_text("   Tubecor Selwind KORVALESTO\r\n"
                                                       "   -------------------------------\r\n$");

// "а) Заменить строчные b и с заглавными": the b is Latin, the с Cyrillic.
inline constexpr text<40> raise_heading_text =
    make_text("\xA0) \x87\xA0\xAC\xA5\xAD\xA8\xE2\xEC \xE1\xE2\xE0\xAE\xE7\xAD\xEB\xA5 b \xA8 "
              "\xE1 \xA7\xA0\xA3\xAB\xA0\xA2\xAD\xEB\xAC\xA8\r\n$");

// "в) Заменить все заглавные строчными"
inline constexpr text<38> lower_heading_text =
    make_text("\xA2) \x87\xA0\xAC\xA5\xAD\xA8\xE2\xEC \xA2\xE1\xA5 "
              "\xA7\xA0\xA3\xAB\xA0\xA2\xAD\xEB\xA5 \xE1\xE2\xE0\xAE\xE7\xAD\xEB\xAC\xA8\r\n$");

// The line both passes rewrite, as the program starts with it.
inline constexpr text<62> work_text_as_stored = make_text("Tubecor Selwind KORVALESTO\r\n"
                                                          "-------------------------------\r\n$");

// That line in place: the only data that changes.
inline constinit text<62> work_text = work_text_as_stored;
