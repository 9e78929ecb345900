// Standard error on a Windows console: the program's UTF-8 goes out as UTF-16, which the console
// shows whatever its code page. A pipe or a file gets the UTF-8 as it is.
#pragma once

namespace plimo::cli {

// Sends std::cerr through the console's UTF-16 output when standard error is a console, and lets
// it read the terminal's escape sequences (the live line, the title).
void WriteErrorAsUtf16OnConsole();

}  // namespace plimo::cli
