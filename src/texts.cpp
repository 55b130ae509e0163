// The texts, byte for byte. Non-ASCII bytes are code page 866 and spelt in
// hex; the words they make stand in the comment above each text.
#include "texts.hpp"

// Never defined: a literal that calls it does not compile, and the
// compiler's message names the fault.
void text_must_hold_one_dollar_at_its_end();

namespace {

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

} // namespace

// "Вариант №3"
constinit const text<62> title_text = make_text("           "
                                                "\x82\xA0\xE0\xA8\xA0\xAD\xE2 \xFC"
                                                "3"
                                                "              \r\n"
                                                "          ------------\r\n$");

// "Исходный текст"
constinit const text<66> source_heading_text = make_text("         "
                                                         "\x88\xE1\xE5\xAE\xA4\xAD\xEB\xA9 \xE2\xA5\xAA\xE1\xE2"
                                                         "              \r\n"
                                                         "        ----------------\r\n$");

constinit const text<68> source_line_text = make_text("   Tubecor Selwind KORVALESTO\r\n"
                                                      "   -------------------------------\r\n$");

// "а) Заменить строчные b и с заглавными": the b is Latin, the с Cyrillic.
constinit const text<40> raise_heading_text =
    make_text("\xA0) \x87\xA0\xAC\xA5\xAD\xA8\xE2\xEC \xE1\xE2\xE0\xAE\xE7\xAD\xEB\xA5 b \xA8 "
              "\xE1 \xA7\xA0\xA3\xAB\xA0\xA2\xAD\xEB\xAC\xA8\r\n$");

// "в) Заменить все заглавные строчными"
constinit const text<38> lower_heading_text =
    make_text("\xA2) \x87\xA0\xAC\xA5\xAD\xA8\xE2\xEC \xA2\xE1\xA5 "
              "\xA7\xA0\xA3\xAB\xA0\xA2\xAD\xEB\xA5 \xE1\xE2\xE0\xAE\xE7\xAD\xEB\xAC\xA8\r\n$");

constinit text<62> work_text = make_text("Tubecor Selwind KORVALESTO\r\n"
                                         "-------------------------------\r\n$");
