// Text on its way to a terminal, which takes control bytes and escape sequences as commands: a
// title, the clipboard, the screen. What the service sent must reach it as characters only, and in
// the columns the terminal has.
#pragma once

#include <string>
#include <string_view>

namespace plimo::cli {

enum class LineBreaks { Keep, AsSpaces };

// Every C0 and C1 control character and DEL shown as '?', tabs as spaces; line breaks kept as LF
// (a CR before one dropped) or made spaces.
std::string PrintableOnTerminal(const std::string& utf8, LineBreaks lineBreaks);

// The columns a terminal gives the text: two for Korean and the other wide East Asian characters.
int DisplayColumns(std::string_view utf8);

// The text's beginning that fits in the columns, never a part of a character.
std::string CutToColumns(std::string_view utf8, int columns);

// The text as it is when it fits; else its beginning and its end with "..." between them, so that
// both a folder's start and a file's name stay readable.
std::string ShortenInMiddle(std::string_view utf8, int columns);

// The service's addresses (code page 949) with their %XX bytes decoded, for a person to read; the
// rest of the text as it is. Decoded control bytes are left for PrintableOnTerminal to show as '?'.
std::string AddressesDecoded(const std::string& cp949);

}  // namespace plimo::cli
