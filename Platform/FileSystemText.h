#pragma once

#include <string>
#include <string_view>

// File and folder names are in the file system's encoding (UTF-8 here), so that a name is
// written, listed and opened again as the user typed it. Every other text of the client is
// 8-bit, a byte a character, as the server's data is (Latin-1 where it is shown).

// The characters of an 8-bit text in the file system's encoding: for a file name made from a
// window's title, or for 8-bit text that goes into a message naming files.
std::string Latin1ToFileSystem(std::string_view text);
