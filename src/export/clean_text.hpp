// Text from the service made safe for the files another program reads: valid UTF-8, no control
// characters, and JSON strings that no title, name or comment can break out of.
#pragma once

#include <string>
#include <string_view>

namespace plimo {

enum class LineBreaks { Keep, AsSpaces };

// Invalid UTF-8 becomes U+FFFD; control characters (C0 but tab and line feed, DEL, C1) are dropped,
// a carriage return with them. With AsSpaces a tab or line feed becomes a space, for one-line text.
std::string CleanUtf8(std::string_view text, LineBreaks lineBreaks);

// The cleaned text as a quoted JSON string, which is also a basic string of TOML.
std::string JsonString(std::string_view text, LineBreaks lineBreaks);

}  // namespace plimo
