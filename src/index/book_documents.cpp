/*
 * Builds the EPUB's fixed and generated documents: the stylesheet, the container file, the head
 * and tail that wrap every XHTML page, the title page, the book's identifier and the package
 * document. The container points readers at EPUB/package.opf, and the package's manifest and spine
 * name nav.xhtml, title.xhtml, book.css, each chapter by ChapterName and each image by its name,
 * so these names must match the paths the book is written under. Every page links book.css by a
 * relative href, so pages and stylesheet share one folder.
 */
#include "index/book_documents.hpp"

#include <cctype>
#include <chrono>
#include <cstdio>

#include "blog/archive_layout.hpp"
#include "index/book_chapter.hpp"
#include "index/book_xhtml.hpp"
#include "index/html_document.hpp"

namespace plimo {

const char* const kBookStyleSheet =
    "body { line-height: 1.6; }\n"
    "h1.page { font-size: 1em; color: #3F8D1F; border-bottom: 1px solid #CCCCCC; }\n"
    "article.post { margin-bottom: 2.5em; }\n"
    "article.post h2 { font-size: 1.3em; margin-bottom: 0.2em; }\n"
    "p.meta { color: #777777; font-size: 0.9em; margin-top: 0; }\n"
    "p.meta .category { font-weight: bold; margin-right: 0.5em; }\n"
    "img { max-width: 100%; }\n"
    ".attachment { display: block; color: #555555; font-size: 0.9em; }\n"
    "section.comments, section.relays { margin: 1em 0 0 1em; padding-left: 0.8em; font-size: 0.9em;"
    " border-left: 3px solid #DDDDDD; }\n"
    "section.comments h3, section.relays h3 { font-size: 1em; color: #555555; }\n"
    "section.comments img, section.relays img { vertical-align: middle; }\n"
    "section.title-page { text-align: center; margin-top: 3em; }\n"
    "section.title-page h1 { font-size: 1.8em; }\n";

// The full-path must be the path under which the package document is stored in the book.
const char* const kContainerFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
    "<rootfiles><rootfile full-path=\"EPUB/package.opf\" "
    "media-type=\"application/oebps-package+xml\"/></rootfiles>\n"
    "</container>\n";

const char* const kXhtmlPageTail = "</body>\n</html>\n";

// Leaves body open; kXhtmlPageTail closes it and the html element, and the two are only correct
// together.
std::string XhtmlPageHead(const std::string& title) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
         "xml:lang=\"ko\" lang=\"ko\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" +
         XmlEscaped(title) +
         "</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"book.css\"/>\n</head>\n<body>\n";
}

std::string XhtmlPage(const std::string& title, const std::string& body) {
  return XhtmlPageHead(title) + body + kXhtmlPageTail;
}

std::string TitlePage(const std::string& blogTitle, const Text& statisticsBlock) {
  // If the statistics block yields no body, figures stays empty and the title page shows the title
  // alone.
  const HtmlDocument statistics = HtmlDocument::FromPage(statisticsBlock);
  BookImages noImages{Text()};
  const std::vector<const xmlNode*> nothingLeft;
  std::string figures;
  if (statistics.Body() != nullptr) AppendXhtml(statistics.Body(), {"", noImages, nothingLeft}, figures);
  return XhtmlPage(blogTitle, "<section class=\"title-page\" epub:type=\"titlepage\">\n<h1>" +
                                  XmlEscaped(blogTitle) + "</h1>\n<div class=\"statistics\">" + figures +
                                  "</div>\n</section>\n");
}

// The blog address prefix followed by the id's bytes: ASCII letters and digits lower-cased, '-',
// '_' and '.' kept, every other byte as %XX in upper-case hex, so "My_Blog!" ends in "my_blog%21"
// and each byte of a multi-byte character is encoded on its own.
std::string BookIdentifier(const Text& blogId) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string identifier = kBlogAddressPrefix;
  for (const char byte : blogId) {
    const unsigned char value = static_cast<unsigned char>(byte);
    // The check for below 0x80 keeps a locale's alphanumeric high bytes out of the identifier
    // unescaped.
    if (std::isalnum(value) != 0 && value < 0x80)
      identifier += static_cast<char>(std::tolower(value));
    else if (byte == '-' || byte == '_' || byte == '.')
      identifier += byte;
    else
      identifier += {'%', kHex[value >> 4], kHex[value & 15]};
  }
  return identifier;
}

namespace {

// In UTC by the calendar alone, the same on every system.
std::string UtcTimestamp(std::chrono::system_clock::time_point time) {
  // Flooring, not truncating, keeps times before the epoch on the right day; the remainder within
  // the day then gives hours, minutes and seconds.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
  const auto day = std::chrono::floor<std::chrono::days>(seconds);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss clock(seconds - day);
  char text[32];
  // Fixed-width fields give the YYYY-MM-DDThh:mm:ssZ form that dcterms:modified takes, with any
  // fraction of a second dropped.
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

}  // namespace

std::string PackageDocument(const PackageSource& source) {
  const std::string modified = UtcTimestamp(source.modified);

  std::string manifest =
      "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>\n"
      "<item id=\"title-page\" href=\"title.xhtml\" media-type=\"application/xhtml+xml\"/>\n"
      "<item id=\"style\" href=\"book.css\" media-type=\"text/css\"/>\n";
  // The title page is read first, then the contents, then chapters in the order of
  // source.chapters.
  std::string spine = "<itemref idref=\"title-page\"/>\n<itemref idref=\"nav\"/>\n";
  for (const int page : source.chapters) {
    const std::string id = "page-" + std::to_string(page);
    manifest +=
        "<item id=\"" + id + "\" href=\"" + ChapterName(page) + "\" media-type=\"application/xhtml+xml\"/>\n";
    spine += "<itemref idref=\"" + id + "\"/>\n";
  }
  // Image ids count from 1, giving image-1, image-2 and so on; each href is the image's name
  // within the EPUB folder.
  for (size_t image = 0; image < source.images.size(); ++image)
    manifest += "<item id=\"image-" + std::to_string(image + 1) + "\" href=\"" + source.images[image].name +
                "\" media-type=\"" + source.images[image].mediaType + "\"/>\n";

  // unique-identifier names the id of the dc:identifier element, so both must stay "blog-id".
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"blog-id\" "
         "xml:lang=\"ko\">\n<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
         "<dc:identifier id=\"blog-id\">" +
         XmlEscaped(source.identifier) + "</dc:identifier>\n<dc:title>" + XmlEscaped(source.title) +
         "</dc:title>\n<dc:language>ko</dc:language>\n<meta property=\"dcterms:modified\">" + modified +
         "</meta>\n</metadata>\n<manifest>\n" + manifest + "</manifest>\n<spine>\n" + spine +
         "</spine>\n</package>\n";
}

}  // namespace plimo
