// Where the media an archive keeps came from at the service. A saved file's name is its address
// without these prefixes (and without the file host's domain), so stored archives hold these bytes
// for good, whatever the service's hosts become.
#pragma once

namespace plimo {

// Posts' pictures and attachments: the file hosts are numbered (blogfiles1…, mfiles2…).
inline constexpr const char* BLOGFILES_PREFIX = "http://blogfiles";
inline constexpr const char* MFILES_PREFIX = "http://mfiles";
// What a saved picture's or attachment's name leaves out after the host's number.
inline constexpr const char* MEDIA_FILE_DOMAIN = ".plimo.kr";

inline constexpr const char* LAYOUT_IMAGE_PREFIX = "http://img.plimo.kr/imgs/";
inline constexpr const char* EMOTICON_PREFIX = "http://img.plimo.kr/imgs/emot/";
inline constexpr const char* AVICON_PREFIX = "http://item.plimo.kr/avicon/";

}  // namespace plimo
