// The fixed pieces of the book: the XHTML frame of its pages, the title page, the style sheet, the
// package document and the container file that points readers at it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "index/book_images.hpp"
#include "text/text.hpp"

namespace plimo {

// A page of the book around body (XHTML), titled title (plain text); or its head and its tail, for
// a page written in pieces between them.
std::string XhtmlPage(const std::string& title, const std::string& body);
std::string XhtmlPageHead(const std::string& title);
extern const char* const kXhtmlPageTail;

// The blog's title and the statistics of the index page (its block as the index page writes it).
std::string TitlePage(const std::string& blogTitle, const Text& statisticsBlock);

extern const char* const kBookStyleSheet;
extern const char* const kContainerFile;

struct PackageSource {
  std::string identifier;
  std::string title;
  std::chrono::system_clock::time_point modified;
  std::vector<int> chapters;  // list page numbers, in reading order
  const std::vector<BookImage>& images;
};

std::string PackageDocument(const PackageSource& source);

// The book's identifier: the same for every run of one blog, whatever letter case its ID was typed in.
std::string BookIdentifier(const Text& blogId);

}  // namespace plimo
