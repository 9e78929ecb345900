#include "support/archive_with_media.hpp"

#include "archiver/media.hpp"
#include "platform/files.hpp"

namespace plimo::bench {

ArchiveWithMedia::ArchiveWithMedia(const Text& page) : root_(folder_.program() + "\\archive") {
  // A folder that could not be made shows as media files that are missing, which the benchmarks check.
  for (const char* folder : {"", "\\images", "\\files", "\\comment", "\\avicon"})
    static_cast<void>(CreateFolder(root_ + folder));
  MediaList media;
  CollectMediaUrls(page, MediaKind::PostImage, media);
  CollectMediaUrls(page, MediaKind::Attachment, media);
  for (const Text& name : media.localNames)
    if (WriteTextFile(TargetOf(root_, name).path, "x", WriteMode::Create)) ++mediaFiles_;
}

}  // namespace plimo::bench
