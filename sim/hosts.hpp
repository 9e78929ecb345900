// The host names the simulator answers for, as the service has them. Written down here on their
// own, not taken from the program, so that a wrong name in the program fails its tests.
#pragma once

namespace plimo::sim {

inline constexpr const char* BLOG_HOST = "blog.plimo.kr";
inline constexpr const char* IMAGE_HOST = "img.plimo.kr";
inline constexpr const char* ITEM_IMAGE_HOST = "item.plimo.kr";
inline constexpr const char* LOGIN_HOST = "id.plimo.kr";
inline constexpr const char* BLOGFILES_PREFIX = "http://blogfiles";
inline constexpr const char* MFILES_PREFIX = "http://mfiles";
inline constexpr const char* FILE_DOMAIN = ".plimo.kr";
inline constexpr const char* UPDATE_HOST = "www.quelm.kr";
inline constexpr const char* DEV_BLOG_URL = "http://blog.plimo.kr/quelm";
inline constexpr const char* EMOTICON_PREFIX = "http://img.plimo.kr/imgs/emot/";

}  // namespace plimo::sim
