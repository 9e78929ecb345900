// Where the service served a picture or an attachment that the archive saved, told from the name the
// archive gave it: the run kept no list of the addresses it fetched.
#pragma once

#include <string>

namespace plimo {

// For "images/…" and "files/…" names made from the service's file hosts, their address there; empty
// when the name does not tell it. A name the service had percent-escaped lost its '%' signs in the
// archive, so the address is then the service's own only when its escapes are put back by chance.
std::string OriginalAddressOf(const std::string& archivePath);

}  // namespace plimo
