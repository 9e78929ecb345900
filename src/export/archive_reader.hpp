// An archive folder read back, post by post, into an export: the saved list pages in their order,
// each post with its body, pictures, attachments, comments and relays, handed on and let go.
#pragma once

#include "export/exported_blog.hpp"
#include "text/expected.hpp"
#include "text/text.hpp"

namespace plimo {

struct ArchiveReading {
  int listPages = 0;
  int posts = 0;
  // The run that wrote the archive stopped before its end: what it saved was read, the rest is not there.
  bool cutShort = false;
};

enum class ExportFailureKind { NotAnArchive, WriteFailed };

struct ExportFailure {
  ExportFailureKind kind;
  Text message;  // code page 949, for the person who asked
};

// The folder a backup wrote (its 블로그백업, or the folder chosen for the backup, which holds it).
[[nodiscard]] Expected<Text, ExportFailure> FindArchiveFolder(const Text& folder);

// Hands the blog, then each post of the archive at archiveRoot, then the end to writer; an archive
// without posts (a blog never written in) gives the blog alone. Nothing is written but through writer.
[[nodiscard]] Expected<ArchiveReading, ExportFailure> ReadArchive(const Text& archiveRoot,
                                                                  ExportWriter& writer);

}  // namespace plimo
