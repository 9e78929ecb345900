#include "archiver/media.hpp"

#include "archiver/relink.hpp"
#include "archiver/safe_file_name.hpp"
#include "blog/archive_layout.hpp"
#include "blog/media_origins.hpp"
#include "platform/codepage.hpp"
#include "platform/files.hpp"
#include "text/characters.hpp"

namespace plimo {
namespace {

// A page names its local files with '/'. A browser reads '\' as a separator only in a plain attribute;
// inside a script's string, where the service writes some of its post images, it escapes the next
// character, and the image is never found.
Text PageLink(const Text& link, LinkForm form) {
  Text slashed = link;
  Replace(slashed, "\\", "/");
  return form == LinkForm::FromCommentFolder ? "../" + slashed : slashed;
}

// Windows and its browsers find a file whatever the case of its Latin letters, so "A.jpg" and
// "a.jpg" are one file there. The second byte of a two-byte character is part of the character.
Text CaseFolded(const Text& name) {
  Text folded = name;
  for (size_t at = 0; at < folded.size(); at = NextCharacter(folded, at))
    if (folded[at] >= 'A' && folded[at] <= 'Z') folded[at] = static_cast<char>(folded[at] - 'A' + 'a');
  return folded;
}

// Different URLs can give one local name: ".../a/b.jpg" and ".../ab.jpg" both give images\1ab.jpg,
// and ".../A.jpg" and ".../a.jpg" give names that are one file on Windows. The first URL of the
// run keeps the name, which every URL that meets no other keeps as before; a later one has a tag
// made from its whole URL put before the extension.
Text DistinctLocalName(BackupRun& run, const Text& url, const Text& localName) {
  const auto [entry, added] = run.mediaUrlOfName.try_emplace(CaseFolded(localName), url);
  if (added || entry->second == url) return localName;
  const Text tagged = TaggedFileName(localName, url);
  run.mediaUrlOfName.try_emplace(CaseFolded(tagged), url);
  return tagged;
}

}  // namespace

void DownloadAndRelink(BackupRun& run, MediaList& list, Text& text, LinkForm form, Pause pause) {
  std::vector<Text> links;
  links.reserve(list.urls.size());
  for (size_t i = 0; i < list.urls.size(); ++i) {
    const MediaTarget target =
        TargetOf(run.archiveFolder, DistinctLocalName(run, list.urls[i], list.localNames[i]));
    // A file from an earlier page, comment page or run is kept as it is.
    if (!FileExists(target.path) &&
        DownloadFile(run, list.urls[i], target.path, pause) != TransferEnd::Complete)
      ++run.filesMissing;
    // The page links to the local copy whether or not it arrived; the error log says which did not.
    links.push_back(PageLink(target.link, form));
  }
  RelinkUrls(text, list.urls, links);
  list.urls.clear();
  list.localNames.clear();
}

void LocaliseLayoutImages(BackupRun& run) {
  run.view.SetStatusText(Cp949("기본 레이아웃 전송중.."));
  for (const LayoutImage& image : kLayoutImages) {
    const Text url = Text(LAYOUT_IMAGE_PREFIX) + image.name;
    const Text localName = Text(kImagesFolderName) + "\\" + image.name;
    // A post image may clean to the same name, and must not take the layout's.
    run.mediaUrlOfName.try_emplace(CaseFolded(localName), url);
    if (DownloadFile(run, url, run.archiveFolder + "\\" + localName, Pause::Skip) != TransferEnd::Complete)
      ++run.filesMissing;
  }
}

void LocalisePageFiles(BackupRun& run, Text& text, int page) {
  run.view.SetStatusText(Format(Cp949("%d페이지 백업중...(첨부파일 다운로드)"), page));
  MediaList list;
  CollectMediaUrls(text, MediaKind::PostImage, list);
  CollectMediaUrls(text, MediaKind::Attachment, list);
  DownloadAndRelink(run, list, text, LinkForm::FromRoot, Pause::AfterDownload);
}

void LocaliseCommentIcons(BackupRun& run, Text& comment, int page) {
  MediaList list;
  CollectMediaUrls(comment, MediaKind::Avicon, list);
  CollectMediaUrls(comment, MediaKind::Emoticon, list);
  run.view.SetStatusText(Format(Cp949("%d페이지 백업중...(avicon)"), page));
  DownloadAndRelink(run, list, comment, LinkForm::FromCommentFolder, Pause::Skip);
}

}  // namespace plimo
