// The command-line cases against the Linux program.
#include "tested_program.hpp"

namespace plimo::test {

INSTANTIATE_TEST_SUITE_P(Linux, EitherProgram, ::testing::Values(LinuxProgram()),
                         [](const auto& instance) { return instance.param.name; });

}  // namespace plimo::test
