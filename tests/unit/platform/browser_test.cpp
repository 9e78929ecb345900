#include "platform/browser.hpp"

#include <gtest/gtest.h>

namespace plimo {
namespace {

#ifdef _WIN32
// The shell starts a program as readily as a page; should one get through, it only prints a name.
TEST(Browser, HandsTheShellNoProgramToRun) {
  const char* const refused[] = {
      "C:\\windows\\system32\\hostname.exe",
      "hostname",
      "file:///C:/windows/system32/hostname.exe#.html",
      "C:\\windows\\system32\\hostname.exe?.html",
      "shell:System\\hostname.exe",
  };
  for (const char* target : refused) EXPECT_FALSE(OpenInBrowser(target)) << target;
}
#endif

}  // namespace
}  // namespace plimo
