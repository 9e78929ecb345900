// Text on its way to a terminal, which takes control bytes and escape sequences as commands: a
// title, the clipboard, the screen. What the service sent must reach it as characters only.
#pragma once

#include <string>

namespace plimo::cli {

enum class LineBreaks { Keep, AsSpaces };

// Every C0 and C1 control character and DEL shown as '?', tabs as spaces; line breaks kept as LF
// (a CR before one dropped) or made spaces.
std::string PrintableOnTerminal(const std::string& utf8, LineBreaks lineBreaks);

}  // namespace plimo::cli
