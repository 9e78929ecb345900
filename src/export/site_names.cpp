#include "export/site_names.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "export/clean_text.hpp"
#include "text/percent_encoding.hpp"

namespace plimo {
namespace {

// The generator reads a file with one of these endings in a bundle as a page of its own.
constexpr std::array<std::string_view, 14> kContentExtensions = {
    ".md", ".markdown", ".mdown", ".html",   ".htm", ".org",   ".adoc",
    ".ad", ".asciidoc", ".pdc",   ".pandoc", ".rst", ".mmark", ".rmd"};

// Long enough for any name a person gives a file, short enough for every file system.
constexpr size_t kLongestName = 120;

std::string LowercaseAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool IsPlainNameByte(unsigned char byte) {
  return std::isalnum(byte) || byte == '-' || byte == '_' || byte == '.' || byte >= 0x80;
}

// Cut to at most count bytes without splitting a UTF-8 character.
std::string_view CutAtCharacter(std::string_view text, size_t count) {
  if (text.size() <= count) return text;
  while (count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80) --count;
  return text.substr(0, count);
}

std::string_view ExtensionOf(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
}

std::string UniqueName(std::string_view stem, std::string_view extension,
                       std::set<std::string>& takenLowercase) {
  std::string name = std::string(stem) + std::string(extension);
  for (int n = 2; !takenLowercase.insert(LowercaseAscii(name)).second; ++n)
    name = std::string(stem) + "-" + std::to_string(n) + std::string(extension);
  return name;
}

std::string PercentEncodedSegment(std::string_view segment) {
  return PercentEncoded(segment, IsUnreservedInUrls);
}

// A letter or digit of the scripts a Korean blog writes in.
bool HasWordCharacter(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      if (std::isalnum(lead)) return true;
      ++i;
      continue;
    }
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t codePoint = lead & (0x3F >> (length - 1));
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
      codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    const bool word =
        (codePoint >= 0xC0 && codePoint <= 0x24F) || (codePoint >= 0x1100 && codePoint <= 0x11FF) ||
        (codePoint >= 0x3040 && codePoint <= 0x30FF) || (codePoint >= 0x3130 && codePoint <= 0x318F) ||
        (codePoint >= 0x4E00 && codePoint <= 0x9FFF) || (codePoint >= 0xAC00 && codePoint <= 0xD7A3);
    if (word) return true;
    i += length;
  }
  return false;
}

}  // namespace

std::string BundleFolderName(int postId, std::set<std::string>& taken) {
  const std::string number = std::to_string(postId > 0 ? postId : 0);
  std::string name = number;
  for (int n = 2; !taken.insert(name).second; ++n) name = number + "-" + std::to_string(n);
  return name;
}

std::string BundleFileName(std::string_view archivePath, std::set<std::string>& takenLowercase) {
  const size_t slash = archivePath.find_last_of("/\\");
  const std::string original = CleanUtf8(
      slash == std::string_view::npos ? archivePath : archivePath.substr(slash + 1), LineBreaks::AsSpaces);
  std::string name;
  for (unsigned char byte : original) name += IsPlainNameByte(byte) ? static_cast<char>(byte) : '_';
  // A leading dot hides a file from the generator, a leading underscore marks one of its own.
  name.erase(0, name.find_first_not_of("._"));
  if (name.empty()) name = "file";

  std::string extension(ExtensionOf(name));
  if (extension.size() > 16) extension.clear();
  std::string stem(
      CutAtCharacter(std::string_view(name).substr(0, name.size() - extension.size()), kLongestName));
  if (stem.empty()) stem = "file";
  // Told from the name as it now ends: a stem cut short can end like a content file too.
  const std::string ending = LowercaseAscii(ExtensionOf(stem + extension));
  if (std::find(kContentExtensions.begin(), kContentExtensions.end(), ending) != kContentExtensions.end())
    extension += ".txt";
  return UniqueName(stem, extension, takenLowercase);
}

std::optional<std::string> AliasPath(std::string_view address) {
  const size_t scheme = address.find("://");
  if (scheme != std::string_view::npos) {
    address.remove_prefix(scheme + 3);
    const size_t pathStart = address.find('/');
    address = pathStart == std::string_view::npos ? std::string_view() : address.substr(pathStart);
  }
  address = address.substr(0, address.find_first_of("?#"));
  std::string path;
  while (!address.empty()) {
    const size_t slash = address.find('/');
    const std::string_view segment = address.substr(0, slash);
    address = slash == std::string_view::npos ? std::string_view() : address.substr(slash + 1);
    if (segment.empty()) continue;
    if (segment == "." || segment == "..") return std::nullopt;
    path += "/" + PercentEncodedSegment(segment);
  }
  if (path.empty()) return std::nullopt;
  return path;
}

std::string CategoryTerm(std::string_view category) {
  std::string term = CleanUtf8(category, LineBreaks::AsSpaces);
  term.erase(0, term.find_first_not_of(' '));
  term.erase(term.find_last_not_of(' ') + 1);
  std::string divided;
  for (char c : term) {
    if (c == '/' || c == '\\')
      divided += "\xE2\x88\x95";  // U+2215 DIVISION SLASH: reads as a slash, divides nothing
    else
      divided += c;
  }
  // The generator makes the term's folder of its letters and digits only and drops a term that has
  // none (or would climb with its dots), so such a category keeps its page under a word of its own.
  if (!divided.empty() && !HasWordCharacter(divided)) divided = "분류 " + divided;
  return divided;
}

}  // namespace plimo
