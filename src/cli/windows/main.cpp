#include <windows.h>

#include "cli/program.hpp"
#include "cli/windows/console_stream.hpp"
#include "platform/windows/wide_text.hpp"

// Windows hands the narrow arguments over in the system's code page, which may not hold what was
// typed; the wide ones are what was typed.
int wmain(int argc, wchar_t** argv) {
  plimo::cli::WriteOutputAndErrorAsUtf16OnConsole();
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(plimo::Utf8FromWide(argv[i]).value_or(std::string()));
  return plimo::cli::RunProgram(std::move(arguments));
}
