// What the static site takes from the service, on arbitrary bytes: the cleaned text is valid UTF-8
// without control characters, a JSON string of it reads back as that text and cannot close early,
// a body holds no template opening, and names neither climb nor divide nor pose as content files.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "export/clean_text.hpp"
#include "export/site_body.hpp"
#include "export/site_names.hpp"
#include "silent_view.hpp"

namespace plimo {
namespace {

void CheckClean(const std::string& text, LineBreaks lineBreaks) {
  const std::string clean = CleanUtf8(text, lineBreaks);
  if (CleanUtf8(clean, lineBreaks) != clean)
    fuzz::Violated("cleaned text stays as it is when cleaned again", text);
  for (unsigned char byte : clean)
    if ((byte < 0x20 && !(lineBreaks == LineBreaks::Keep && (byte == '\t' || byte == '\n'))) || byte == 0x7F)
      fuzz::Violated("cleaned text holds no control character", text);
}

// The JSON string read back; a string that closes early or holds a raw control character fails.
void CheckJson(const std::string& text) {
  const std::string json = JsonString(text, LineBreaks::Keep);
  if (json.size() < 2 || json.front() != '"' || json.back() != '"')
    fuzz::Violated("a JSON string is quoted", text);
  std::string read;
  for (size_t i = 1; i + 1 < json.size(); ++i) {
    const char c = json[i];
    if (c == '"' || c == '<' || c == '>' || static_cast<unsigned char>(c) < 0x20)
      fuzz::Violated("a JSON string holds no raw quote, angle bracket or control character", text);
    if (c != '\\') {
      read += c;
      continue;
    }
    const char escape = json[++i];
    if (escape == 'n')
      read += '\n';
    else if (escape == 't')
      read += '\t';
    else if (escape == '"' || escape == '\\')
      read += escape;
    else if (escape == 'u' && json.compare(i + 1, 4, "003c") == 0)
      read += '<', i += 4;
    else if (escape == 'u' && json.compare(i + 1, 4, "003e") == 0)
      read += '>', i += 4;
    else
      fuzz::Violated("a JSON string uses only the escapes it writes", text);
  }
  if (read != CleanUtf8(text, LineBreaks::Keep))
    fuzz::Violated("a JSON string reads back as the cleaned text", text);
}

void CheckNames(const std::string& text) {
  if (SiteBody(text, {}).find("{{") != std::string::npos)
    fuzz::Violated("a body holds no template opening", text);

  const std::string term = CategoryTerm(text);
  if (term.find_first_of("/\\") != std::string::npos || term == "." || term == "..")
    fuzz::Violated("a category term neither divides nor climbs", text);

  if (const std::optional<std::string> alias = AliasPath(text)) {
    if (alias->front() != '/' || alias->find("/./") != std::string::npos ||
        alias->find("/../") != std::string::npos || alias->ends_with("/.") || alias->ends_with("/.."))
      fuzz::Violated("an alias is a path from the site's root that never climbs", text);
    for (unsigned char byte : *alias)
      if (byte <= 0x20 || byte >= 0x7F) fuzz::Violated("an alias is plain ASCII", text);
  }

  std::set<std::string> taken;
  const std::string name = BundleFileName(text, taken);
  if (name.empty() || name.front() == '.' || name.front() == '_' ||
      name.find_first_of("/\\:*?\"<>|#%") != std::string::npos ||
      CleanUtf8(name, LineBreaks::AsSpaces) != name)
    fuzz::Violated("a bundle file name is one plain name", text);
  for (const char* content : {".md", ".html", ".htm", ".markdown"})
    if (name.ends_with(content)) fuzz::Violated("a bundle file name is no content file", text);
}

}  // namespace
}  // namespace plimo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  plimo::CheckClean(text, plimo::LineBreaks::Keep);
  plimo::CheckClean(text, plimo::LineBreaks::AsSpaces);
  plimo::CheckJson(text);
  plimo::CheckNames(text);
  return 0;
}
