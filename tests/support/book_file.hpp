// 블로그.epub carries the time its run ended, so no two runs write the same bytes: tests that compare
// the archives of two runs take a book for the same when each is a whole container.
#pragma once

#include <string>

namespace plimo::test {

inline constexpr const char* kBookFile = "블로그.epub";

// The mimetype entry first and the end of the central directory last, as only a finished book has them.
bool IsWholeBook(const std::string& bytes);

// Two books with the same entries of the same bytes in the same order; the time of the run's end in the
// package document aside.
bool SameBookButForItsTime(const std::string& bytes, const std::string& otherBytes);

// Equal bytes, or for the book two whole books.
bool SameFileOfTheArchive(const std::string& name, const std::string& bytes, const std::string& otherBytes);

}  // namespace plimo::test
