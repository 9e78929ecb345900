// Starting another program for a figure, with this process's environment and http_proxy pointing at
// the simulator, and waiting for it.
#pragma once

#include <string>
#include <vector>

namespace plimo::bench {

// The program's exit status; -1 when it could not be started or did not exit by itself. Its output
// goes to /dev/null.
int RunChild(const std::vector<std::string>& arguments, const std::string& proxy,
             const std::string& directory = {});

}  // namespace plimo::bench
