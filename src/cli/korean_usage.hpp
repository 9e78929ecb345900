// The command line's help and usage errors in Korean, as the rest of the program speaks.
#pragma once

#include <CLI/CLI.hpp>

namespace plimo::cli {

// Call before the options are added: they take the Korean group name from the defaults.
void UseKoreanUsage(CLI::App& app);

}  // namespace plimo::cli
