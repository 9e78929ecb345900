// plimo-backup: the whole backup from a terminal, for scripts, servers and tests.
#pragma once

#include <string>
#include <vector>

namespace plimo::cli {

// The program run with its arguments (the program's name first), as UTF-8; the exit status.
int RunProgram(std::vector<std::string> arguments);

}  // namespace plimo::cli
