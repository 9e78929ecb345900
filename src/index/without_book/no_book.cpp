// The build without the book: libxml2 and libzip, which the book and the contents page read and
// pack with, are not there for every system (none for MinGW-w64 in Debian). The run then ends
// with its index page and help project alone, and index.html gets no line to a contents page.
#include "index/blog_book.hpp"
#include "index/contents_page.hpp"

namespace plimo {

BlogBookResult WriteBlogBook(const BlogBookSource&) {
  BlogBookResult result;
  result.written = true;
  return result;
}

bool AppendContentsLink(const Text&) {
  return true;
}

}  // namespace plimo
