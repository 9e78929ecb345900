#include "cli/program.hpp"

// Linux hands the arguments over as the bytes typed, UTF-8 under the locales the program serves.
int main(int argc, char** argv) {
  return plimo::cli::RunProgram(std::vector<std::string>(argv, argv + argc));
}
