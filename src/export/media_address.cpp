/*
 * Works out where the service served a saved picture or attachment from the archive name alone. A
 * name counts only if it starts with a file host's one- or two-digit number, then an eight-digit
 * day beginning "19" or "20", an underscore, a number, and the file's own name. Example:
 * "images/120070110_26photo.jpg" gives BLOGFILES_PREFIX + "1" + MEDIA_FILE_DOMAIN +
 * "/20070110_26/photo.jpg". Any other name gives an empty string.
 */
#include "export/media_address.hpp"

#include <string_view>

#include "blog/media_origins.hpp"

namespace plimo {
namespace {

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char character : text)
    if (character < '0' || character > '9') return false;
  return true;
}

// The service's file folders are a day and a number, "20070110_26", right after the host's number,
// which runs to one or two digits.
std::string AddressOnFileHost(const char* hostPrefix, std::string_view name) {
  // A one-digit host is tried first; an underscore that does not fall right after the eight-digit
  // day rejects the wrong split.
  for (size_t hostDigits = 1; hostDigits <= 2; ++hostDigits) {
    // The name must be longer than the host digits plus the eight-digit day, the underscore and
    // one more character.
    if (name.size() <= hostDigits + 10 || !AllDigits(name.substr(0, hostDigits))) continue;
    const std::string_view folder = name.substr(hostDigits);
    const size_t underscore = folder.find('_');
    if (underscore != 8 || !AllDigits(folder.substr(0, 8)) ||
        !(folder.starts_with("19") || folder.starts_with("20")))
      continue;
    size_t numberEnd = underscore + 1;
    while (numberEnd < folder.size() && folder[numberEnd] >= '0' && folder[numberEnd] <= '9') ++numberEnd;
    // Fails when no digit follows the underscore, or when nothing follows the number to serve as
    // the file's name.
    if (numberEnd == underscore + 1 || numberEnd == folder.size()) continue;
    return std::string(hostPrefix) + std::string(name.substr(0, hostDigits)) + MEDIA_FILE_DOMAIN + "/" +
           std::string(folder.substr(0, numberEnd)) + "/" + std::string(folder.substr(numberEnd));
  }
  return {};
}

}  // namespace

std::string OriginalAddressOf(const std::string& archivePath) {
  const std::string_view path = archivePath;
  if (path.starts_with("images/")) return AddressOnFileHost(BLOGFILES_PREFIX, path.substr(7));
  if (path.starts_with("files/")) return AddressOnFileHost(MFILES_PREFIX, path.substr(6));
  return {};
}

}  // namespace plimo
