// The layout the static site brings with it, since no theme can be counted on: its templates and
// its stylesheet, Korean throughout, readable on a desktop and on a phone.
#pragma once

#include <string_view>
#include <vector>

namespace plimo {

struct SiteFile {
  std::string_view path;  // relative to the site folder, '/'-separated
  std::string_view contents;
};

const std::vector<SiteFile>& HugoLayoutFiles();

}  // namespace plimo
