/*
 * Checks PictureMediaType, which pulls bytes through a read callback and names the media type of a
 * GIF, JPEG or PNG only when the bytes form a whole picture. The pictures come from sim::MakeGif
 * and sim::MakeJpeg, plus a literal PNG. Each failing case cuts, zeroes or overwrites part of one
 * of them and expects no media type.
 */
#include "index/picture_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "sim/pictures.hpp"

namespace plimo {
namespace {

// The length is given explicitly, so the embedded zero bytes stay part of the string instead of
// ending it.
const std::string kWholePng(
    "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x00"
    "\x00\x00\x00\x3A\x7E\x9B\x55\x00\x00\x00\x0A\x49\x44\x41\x54\x78\x9C\x63\x60\x00\x00\x00\x02\x00\x01\x48"
    "\xAF\xA4\x71\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
    67);

// Reads bytes a few at a time, as a file may come.
std::optional<std::string> MediaTypeOf(const std::string& bytes) {
  // Hands out at most 7 bytes per call, so the check must join several reads. Once the bytes run
  // out it returns 0, so a 10-byte input arrives as 7, then 3, then 0.
  size_t at = 0;
  return PictureMediaType([&](unsigned char* into, size_t count) -> std::optional<size_t> {
    const size_t piece = std::min({count, bytes.size() - at, size_t{7}});
    std::memcpy(into, bytes.data() + at, piece);
    at += piece;
    return piece;
  });
}

// XOR with 0x5A always changes the byte, so the copy differs from the original at exactly that one
// position.
std::string Spoilt(std::string bytes, size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
  return bytes;
}

// A GIF missing its trailer is still accepted, while a JPEG missing its end marker is not. A zero
// GIF width, a JPEG scan with no frame before it, and a PNG cut before its last chunk are all
// refused.
TEST(PictureCheck, OnlyWholePicturesAreTakenForWhatTheyAre) {
  const std::string gif = sim::MakeGif(7);
  const std::string jpeg = sim::MakeJpeg(7);
  const struct {
    const char* name;
    std::string bytes;
    const char* mediaType;  // nullptr for none
  } cases[] = {
      {"a GIF", gif, "image/gif"},
      {"a GIF without its trailer", gif.substr(0, gif.size() - 1), "image/gif"},
      {"a GIF cut inside its image", gif.substr(0, gif.size() - 6), nullptr},
      {"a GIF of no width", gif.substr(0, 6) + std::string(2, '\0') + gif.substr(8), nullptr},
      {"a GIF's first bytes and garbage", gif.substr(0, 12) + std::string(gif.size() - 12, '\xA5'), nullptr},
      {"a JPEG", jpeg, "image/jpeg"},
      {"a JPEG without its end marker", jpeg.substr(0, jpeg.size() - 2), nullptr},
      {"a JPEG's first bytes and garbage", jpeg.substr(0, 12) + std::string(jpeg.size() - 12, '\xA5'),
       nullptr},
      {"a JPEG with no frame before its scan", "\xFF\xD8\xFF\xDA\x00\x02\x11\x22\xFF\xD9", nullptr},
      {"a PNG", kWholePng, "image/png"},
      {"a PNG with a wrong checksum", Spoilt(kWholePng, 30), nullptr},
      {"a PNG without its end chunk", kWholePng.substr(0, kWholePng.size() - 12), nullptr},
      {"a page of the service", "<html>not found</html>", nullptr},
      {"nothing", "", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> mediaType = MediaTypeOf(c.bytes);
    if (c.mediaType == nullptr)
      EXPECT_FALSE(mediaType.has_value()) << c.name << ": " << *mediaType;
    else
      EXPECT_EQ(mediaType, c.mediaType) << c.name;
  }
}

// A callback that reports failure with an empty optional ends the check with no media type.
TEST(PictureCheck, AFailedReadIsNoPicture) {
  EXPECT_FALSE(PictureMediaType([](unsigned char*, size_t) { return std::optional<size_t>(); }).has_value());
}

}  // namespace
}  // namespace plimo
