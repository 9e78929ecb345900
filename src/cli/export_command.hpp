// plimo-backup export: an archive folder carried to another blog's home, without the network.
#pragma once

#include <string>
#include <vector>

namespace plimo::cli {

// The word that starts the command, after the program's name.
inline constexpr const char* kExportCommand = "export";

// Arguments as RunProgram takes them, the command's word second; the exit status.
int RunExportCommand(std::vector<std::string> arguments);

}  // namespace plimo::cli
