/*
 * Checks OriginalAddressOf, which rebuilds the service address of a saved picture or attachment
 * from its file name. It gives an empty string when the name does not carry one.
 */
#include "export/media_address.hpp"

#include <gtest/gtest.h>

namespace plimo {
namespace {

TEST(MediaAddress, TellsTheServiceAddressFromTheSavedName) {
  // In the first case the leading 7 picks image server 7, the date and _26 form the folder, and
  // the rest is the file. Names without that shape, or under other folders, give nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"images/720070110_26demo_128890053_1.jpg",
       "http://blogfiles7.plimo.kr/20070110_26/demo_128890053_1.jpg"},
      {"images/1220070110_3a.gif", "http://blogfiles12.plimo.kr/20070110_3/a.gif"},
      {"files/420070110_26original_1.gif", "http://mfiles4.plimo.kr/20070110_26/original_1.gif"},
      {"images/bg_dot.gif", ""},
      {"images/720070110_26", ""},  // no file after the folder
      {"avicon/1_13_av1001.gif", ""},
      {"comment/R11.html", ""},
  };
  for (const auto& [saved, address] : cases) EXPECT_EQ(OriginalAddressOf(saved), address) << saved;
}

}  // namespace
}  // namespace plimo
