// Reads the hex fixtures in this folder.
#pragma once

#include <map>
#include <string>

namespace fixture {

// The bytes of a hex file: pairs of hex digits, "#" to the end of a line
// a comment, and a line that is a name starting a new section.
std::map<std::string, std::string> read_sections(const std::string &file);

// All the bytes of a hex file without sections.
std::string read_bytes(const std::string &file);

// The path of a file in this folder.
std::string path(const std::string &name);

// The program's expected standard output, in the encoding of this build.
std::string expected_output();

} // namespace fixture
