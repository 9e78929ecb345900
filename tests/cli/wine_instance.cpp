// The command-line cases against plimo-backup.exe under Wine. Without Wine, scripts/wine-run fails
// and so does every case.
#include "tested_program.hpp"

namespace plimo::test {

INSTANTIATE_TEST_SUITE_P(Wine, EitherProgram,
                         ::testing::Values(TestedProgram{
                             .name = "Windows",
                             .command = PLIMO_WINE_RUN,
                             .leadingArguments = {PLIMO_WINE_PREFIX, PLIMO_WINDOWS_PROGRAM},
                             .windowsPaths = true,
                             .crLfLines = true,
                             .keepsConnectionsThroughTheProxy = false,
                             .readsToTheFileBoundQuickly = false}),
                         [](const auto& instance) { return instance.param.name; });

}  // namespace plimo::test
