// What a run is asked to do: the blog and the login the person gave, and where and within which
// bounds the archive is made. The front end fills in its fields; the Backup command completes it.
#pragma once

#include <optional>
#include <vector>

#include "net/run_settings.hpp"
#include "text/text.hpp"

namespace plimo {

struct BackupRequest {
  Text blogId;
  Text password;
  // An overseas resident logs in with a name as well, which the Backup command asks for.
  bool overseas = false;
  std::optional<Text> overseasName;
  // The archive root (the archive folder inside the one the person chose), without a trailing
  // separator; set by the Backup command.
  Text archiveFolder;
  // The folders that the Backup command made for this run, parents first: a run that ends before it
  // has saved anything removes those still empty.
  std::vector<Text> madeFolders;
  RunSettings bounds;
};

}  // namespace plimo
