// Standard output and error on a Windows console: the program's UTF-8 goes out as UTF-16, which the
// console shows whatever its code page. A pipe or a file gets the UTF-8 as it is.
#pragma once

namespace plimo::cli {

// Sends std::cout (the help) and std::cerr (messages and progress) through the console's UTF-16
// output, each when it is a console, and lets the console read the live line's escape sequences.
void WriteOutputAndErrorAsUtf16OnConsole();

}  // namespace plimo::cli
