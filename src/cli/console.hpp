// What the terminal program needs of the system it runs on: whether a stream is a person's
// console, how wide that is, and its ways of asking a program to stop.
#pragma once

#include <string_view>

namespace plimo::cli {

enum class Stream { Input, Error };
bool IsConsole(Stream stream);

// The console's width in columns; 80 when it cannot be told.
int ConsoleColumns();

// Writes to standard error unbuffered; safe where a stop request is handled.
void WriteErrorAtOnce(std::string_view bytes);

// The console's title shows a run's progress: the title it had is kept first, and given back at
// the end. Giving it back is safe where a stop request is handled, and does nothing when it was
// never kept.
void KeepConsoleTitle();
void SetConsoleTitleText(std::string_view utf8);
void RestoreConsoleTitle();

// Calls onStop for Ctrl-C and for the system's other requests to end the program (a closed terminal
// or console, a termination request), on a thread other than the caller's and never as a signal
// handler. Called before the program starts a thread of its own.
void OnStopRequests(void (*onStop)());

}  // namespace plimo::cli
