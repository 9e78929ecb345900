#include "archiver/comment_pages.hpp"
#include "blog/archive_layout.hpp"
#include "blog/media_origins.hpp"
#include "platform/codepage.hpp"
#include "platform/page_charset.hpp"

namespace plimo {

void RewriteCommentPage(Text& comment, CommentListKind kind) {
  const int body = Find(comment, "<body");
  if (body >= 0) comment = Mid(comment, body);
  // The list is shown in a frame of the list page, which must be able to scroll it.
  Replace(comment, "<body", "<body scroll='yes' ");
  // The head that the cut dropped declared the code page; the saved page must say it again.
  // The write form would post to the service; offline it is not shown, and nothing can be sent.
  comment = FormatText("<link rel='stylesheet' href=../%s type='text/css'>", kStyleSheetName) + kPageCharset +
            "<style>form {display:none}</style>" + comment;
  // The service's onload handlers call scripts that the archive does not have.
  Replace(comment, "onload", "onload1");
  for (const LayoutImage& image : kLayoutImages)
    if (!image.onListPages)
      Replace(comment, Text(LAYOUT_IMAGE_PREFIX) + image.name,
              FormatText("../%s/%s", kImagesFolderName, image.name));

  // The first two together leave the value of each read-only date field as plain text.
  for (const char* removed :
       {"<input type=\"text\" value=\"", "\" class=\"date fil5 pcol2\" readonly=\"readonly\" />",
        "<input type=\"text\" class=\"cx\" readonly=\"readonly\" />", "<span>▶</span>신고",
        "<textarea cols=\"50\" rows=\"2\" class=\"textarea\" name=\"contents\" "
        "maxlength=\"1000\" tabindex=\"1\">"})
    Replace(comment, Cp949(removed), "");

  if (kind == CommentListKind::Comments) {
    const int paging = Find(comment, Cp949("<!--############## 페이징 처리 끝 ##############-->"));
    if (paging >= 0) comment = Left(comment, paging);
  }
}

Text UnsavedCommentPage(CommentListKind kind) {
  Text page = "<body><p>" +
              Cp949(kind == CommentListKind::Comments
                        ? "덧글 목록을 서버에서 받지 못해 저장하지 못했습니다. 다시 백업하세요."
                        : "엮인글 목록을 서버에서 받지 못해 저장하지 못했습니다. 다시 백업하세요.") +
              "</p></body>";
  RewriteCommentPage(page, kind);
  return page;
}

}  // namespace plimo
