/*
 * Parses hex files into byte strings by section and builds from one of them the output the program
 * should give. That file is kept in code page 866 and converted through iconv when the build
 * writes UTF-8.
 */
#include "fixture.hpp"

#include <iconv.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fixture {

std::map<std::string, std::string> read_sections(const std::string &file) {
  std::ifstream in(path(file));
  if (!in)
    throw std::runtime_error("cannot read " + path(file));
  std::map<std::string, std::string> sections;
  // Bytes before the first name go to the section "". The pointer survives later insertions, as a
  // map's elements do not move.
  std::string *section = &sections[""];
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    for (std::string word; words >> word;) {
      // Two hex digits are a byte wherever they stand, so a name such as "ab" cannot start a
      // section. A name met again adds to its earlier section.
      if (word.size() == 2 && std::isxdigit(word[0]) && std::isxdigit(word[1]))
        section->push_back(static_cast<char>(std::stoi(word, nullptr, 16)));
      else
        section = &sections[word];
    }
  }
  return sections;
}

std::string read_bytes(const std::string &file) { return read_sections(file)[""]; }

std::string path(const std::string &name) { return std::string(VARIANT3_FIXTURES) + "/" + name; }

// Converts with the C library's iconv, which knows code page 866 on its own.
static std::string from_cp866(const std::string &bytes, const char *encoding) {
  iconv_t cd = iconv_open(encoding, "CP866");
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error("iconv cannot convert from CP866");
  // A UTF-8 character takes at most four bytes, so the output cannot run out of room.
  std::string in = bytes, out(bytes.size() * 4, '\0');
  char *src = in.data(), *dst = out.data();
  size_t left = in.size(), room = out.size();
  const size_t done = iconv(cd, &src, &left, &dst, &room);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1) || left != 0)
    throw std::runtime_error("iconv failed");
  out.resize(out.size() - room);
  return out;
}

std::string expected_output() {
  const std::string cp866 = read_bytes("output.hex");
  return VARIANT3_CP866 ? cp866 : from_cp866(cp866, "UTF-8");
}

} // namespace fixture
