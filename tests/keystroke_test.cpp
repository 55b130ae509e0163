/*
 * Feeds byte streams to a keystroke decoder and checks where the first keystroke ends, under both
 * encodings. Each row of the table gives a stream, the expected result for each encoding and, for
 * some, a pause inside the stream. No time passes in the test: the pause is a number compared with
 * the limit the decoder gives at that point.
 */
#include "keystroke.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// How many bytes of stream the first keystroke takes, and whether its last
// byte ended it (false: a pause ends it, or only a pause would).
struct first_keystroke {
  size_t length;
  bool ended;
  // Lets EXPECT_EQ compare the length and the flag together.
  bool operator==(const first_keystroke &) const = default;
};

// A pause in a stream: pause_ms between the bytes before `at` and the rest.
struct pause {
  // npos equals no index of a stream, so a pause left at its default never comes.
  size_t at = std::string::npos;
  int pause_ms = 0;
};

// Plays a stream into a new decoder, so that no case inherits another's state. The result is {i,
// false} if the gap ends the keystroke before byte i, {i + 1, true} if byte i ends it, and the
// stream's whole length with false if the bytes run out first.
first_keystroke first_of(key_encoding encoding, const std::string &stream, pause gap) {
  keystroke key(encoding);
  for (size_t i = 0; i < stream.size(); ++i) {
    // Tested before the byte at gap.at is taken, since that byte comes after the pause. The limit
    // is asked for anew here because it depends on the bytes taken so far: 12 ms after Esc [ M
    // ends the keystroke at {3, false}, while 12 ms after Esc [ is within the limit, and the A
    // that follows ends it at {3, true}.
    if (i == gap.at && gap.pause_ms > key.pause_ms())
      return {i, false};
    if (key.take(static_cast<unsigned char>(stream[i])))
      return {i + 1, true};
  }
  // The keystroke is still open, as after a lone Esc, which gives {1, false}.
  return {stream.size(), false};
}

// One stream with its expected result for each encoding. The bytes D0 B9 q, for example, give {2,
// true} in UTF-8, where the first two make one character, and {1, true} in code page 866, where D0
// is a character by itself.
struct decoder_case {
  const char *name;
  std::string stream;
  first_keystroke utf8, cp866;
  pause gap = {};
};

// A pause as a key typed on its own a moment later makes: longer than a
// mouse report's bytes may take, shorter than an escape sequence's.
constexpr int key_later_ms = 12;
// The cases that use this pause need it to cut a mouse report and yet leave an escape sequence
// whole. If either limit moves past 12 ms, the build stops here and the pause must be chosen
// again.
static_assert(keystroke::report_pause_ms < key_later_ms && key_later_ms < keystroke::sequence_pause_ms);

// Each stream has a q after its first keystroke where one may follow.
const decoder_case cases[] = {
    {"letter", "aq", {1, true}, {1, true}},
    {"Ctrl+C", "\x03q", {1, true}, {1, true}},
    {"Enter", "\rq", {1, true}, {1, true}},
    {"Delete", "\x7Fq", {1, true}, {1, true}},
    {"two-byte character", "\xD0\xB9q", {2, true}, {1, true}},
    {"lowest two-byte lead C2", "\xC2\xA0q", {2, true}, {1, true}},
    {"highest two-byte lead DF", "\xDF\xBFq", {2, true}, {1, true}},
    {"lowest three-byte lead E0", "\xE0\xA4\x85q", {3, true}, {1, true}},
    {"highest three-byte lead EF", "\xEF\xBC\xA1q", {3, true}, {1, true}},
    {"three-byte character", "\xE2\x84\x96q", {3, true}, {1, true}},
    {"four-byte character, lowest four-byte lead F0", "\xF0\x9F\x98\x80q", {4, true}, {1, true}},
    {"highest lead byte F4", "\xF4\x8F\xBF\xBFq", {4, true}, {1, true}},
    {"continuation byte alone", "\x80q", {1, true}, {1, true}},
    {"last continuation byte alone", "\xBFq", {1, true}, {1, true}},
    {"overlong lead C0", "\xC0\x80q", {1, true}, {1, true}},
    {"overlong lead C1", "\xC1\xBFq", {1, true}, {1, true}},
    {"lead beyond Unicode F5", "\xF5\x80q", {1, true}, {1, true}},
    {"byte FF", "\xFFq", {1, true}, {1, true}},
    {"two-byte lead then a letter", "\xD0qq", {2, true}, {1, true}},
    {"three-byte lead cut after one", "\xE2\x84qq", {3, true}, {1, true}},
    {"lead then Esc", "\xD0\x1Bq", {2, true}, {1, true}},
    {"lead with nothing after", "\xD0", {1, false}, {1, true}},
    {"arrow", "\x1B[Aq", {3, true}, {3, true}},
    {"Ctrl+Up", "\x1B[1;5Aq", {6, true}, {6, true}},
    {"paste start", "\x1B[200~q", {6, true}, {6, true}},
    {"intermediate byte", "\x1B[ qq", {4, true}, {4, true}},
    {"sequence broken by a control byte", "\x1B[1\x03q", {4, true}, {4, true}},
    {"F1 as SS3", "\x1BOPq", {3, true}, {3, true}},
    {"Shift+F1, older xterm: SS3 with a parameter", "\x1BO2Pq", {4, true}, {4, true}},
    {"F1, Linux console", "\x1B[[Aq", {4, true}, {4, true}},
    {"F5, Linux console", "\x1B[[Eq", {4, true}, {4, true}},
    {"[ after a parameter is a final", "\x1B[1[q", {4, true}, {4, true}},
    {"Shift+F11, rxvt: $ after the parameters", "\x1B[23$q", {5, true}, {5, true}},
    {"$ at once after Esc [", "\x1B[$q", {3, true}, {3, true}},
    {"$ after an intermediate is one", "\x1B[1 $pq", {6, true}, {6, true}},
    {"mouse report", "\x1B[M !!q", {6, true}, {6, true}},
    {"mouse report with bytes that end sequences", "\x1B[M\x60\x1B\xFFq", {6, true}, {6, true}},
    {"mouse report, X10 bytes in one burst", "\x1B[M!!!q", {6, true}, {6, true}},
    {"Ctrl+Delete, st: Esc [ M with a key after a pause", "\x1B[Mabc", {3, false}, {3, false}, {3, key_later_ms}},
    {"mouse report cut short by a pause", "\x1B[M!!q", {4, false}, {4, false}, {4, key_later_ms}},
    {"escape sequence with the same pause inside", "\x1B[Aq", {3, true}, {3, true}, {2, key_later_ms}},
    {"lone Esc, a key after a long pause", "\x1Bq", {1, false}, {1, false}, {1, 60}},
    {"SGR mouse press", "\x1B[<0;10;5Mq", {10, true}, {10, true}},
    {"SGR mouse wheel release", "\x1B[<64;10;5mq", {11, true}, {11, true}},
    {"M after a parameter is a final", "\x1B[1Mq", {4, true}, {4, true}},
    {"Alt+x", "\x1Bxq", {2, true}, {2, true}},
    {"Alt+Cyrillic", "\x1B\xD0\xB9q", {3, true}, {2, true}},
    {"Alt+Up, rxvt: Esc as the Alt prefix", "\x1B\x1B[Aq", {4, true}, {4, true}},
    {"Alt+Shift+F1, Esc prefix and SS3", "\x1B\x1BO2Pq", {5, true}, {5, true}},
    {"Alt+F1, Esc prefix and the Linux console", "\x1B\x1B[[Aq", {5, true}, {5, true}},
    {"Esc prefix and Alt+x", "\x1B\x1Bxq", {3, true}, {3, true}},
    {"Alt+Esc, open until a pause", "\x1B\x1B", {2, false}, {2, false}},
    {"three Escs: the third ends it", "\x1B\x1B\x1Bq", {3, true}, {3, true}},
    {"Esc alone", "\x1B", {1, false}, {1, false}},
    {"Esc [ with nothing after", "\x1B[", {2, false}, {2, false}},
};

// Runs each stream twice, once for each encoding, with the same gap. The trace and the text after
// each check name the case and the encoding that failed.
TEST(Keystroke, FirstKeystrokeOfEachStream) {
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(first_of(key_encoding::utf8, c.stream, c.gap), c.utf8) << "UTF-8";
    EXPECT_EQ(first_of(key_encoding::cp866, c.stream, c.gap), c.cp866) << "code page 866";
  }
}

} // namespace
