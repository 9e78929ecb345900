/*
 * Tells whether bytes from a reader form a whole JPEG, GIF or PNG, reading them once, in order.
 * PictureMediaType picks the format from the first two, six or eight bytes. It then hands the same
 * PictureStream to IsWholeJpeg, IsWholeGif or IsWholePng, which walk that format's segments,
 * blocks or chunks. The stream's one 64 KiB buffer is the only memory that grows with the file.
 * Any short read, reader failure or broken structure gives nothing.
 */
#include "index/picture_check.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace plimo {
namespace {

// The picture's bytes from the start, a buffer at a time, so that a picture of any size costs no more
// memory than the buffer.
class PictureStream {
 public:
  // Keeps only a reference, so the reader must outlive the stream, as it does inside
  // PictureMediaType.
  explicit PictureStream(const PictureReader& read) : read_(read) {}

  std::optional<unsigned char> Byte() {
    // Refills only once every buffered byte is used; nothing at the end of the data or on a read
    // failure.
    if (at_ == filled_ && !Fill()) return std::nullopt;
    return buffer_[at_++];
  }

  bool Take(unsigned char* bytes, size_t count) {
    // Returns false as soon as the data ends, leaving bytes partly filled.
    for (size_t taken = 0; taken < count; ++taken) {
      const std::optional<unsigned char> byte = Byte();
      if (!byte) return false;
      bytes[taken] = *byte;
    }
    return true;
  }

  // Passes count bytes, each given to see.
  template <class See>
  bool Pass(uint64_t count, See&& see) {
    while (count > 0) {
      if (at_ == filled_ && !Fill()) return false;
      // Each piece is at most what is buffered, so see gets a pointer into the buffer that holds
      // only until the next refill.
      const size_t piece = static_cast<size_t>(std::min<uint64_t>(count, filled_ - at_));
      see(buffer_.data() + at_, piece);
      at_ += piece;
      count -= piece;
    }
    return true;
  }
  bool Pass(uint64_t count) {
    return Pass(count, [](const unsigned char*, size_t) {});
  }

 private:
  bool Fill() {
    const std::optional<size_t> read = read_(buffer_.data(), buffer_.size());
    // A read of 0 bytes or a failed read both end the stream.
    if (!read || *read == 0) return false;
    at_ = 0;
    // Capped, so a reader that reports more than it was asked for cannot push reads past the
    // buffer.
    filled_ = std::min(*read, buffer_.size());
    return true;
  }

  const PictureReader& read_;
  std::array<unsigned char, 65536> buffer_{};
  size_t at_ = 0;
  size_t filled_ = 0;
};

uint32_t BigEndian(const unsigned char* bytes, size_t count) {
  uint32_t value = 0;
  // For count ≤ 4: the bytes 00 00 01 00 give 256.
  for (size_t at = 0; at < count; ++at) value = (value << 8) | bytes[at];
  return value;
}

uint32_t LittleEndian16(const unsigned char* bytes) {
  // The GIF's two-byte fields are little-endian: 40 01 gives 320.
  return bytes[0] | (static_cast<uint32_t>(bytes[1]) << 8);
}

class Crc32 {
 public:
  void Add(const unsigned char* bytes, size_t count) {
    // The table is a function-local static, so it is built once, on the first call.
    static const std::array<uint32_t, 256> kTable = [] {
      std::array<uint32_t, 256> table{};
      for (uint32_t entry = 0; entry < 256; ++entry) {
        uint32_t value = entry;
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[entry] = value;
      }
      return table;
    }();
    // The register starts as all ones and is inverted on reading, so a fresh Crc32 can take the
    // data in any number of pieces.
    for (size_t at = 0; at < count; ++at) value_ = kTable[(value_ ^ bytes[at]) & 0xFF] ^ (value_ >> 8);
  }
  uint32_t value() const { return ~value_; }

 private:
  uint32_t value_ = 0xFFFFFFFFu;
};

bool IsPngDepthOfColour(unsigned depth, unsigned colour) {
  // The bit depths PNG allows for each colour type; colour type 3 with depth 16, or an unknown
  // colour type, fails.
  switch (colour) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

// Every chunk whole with its checksum, the header first and sound, image data, and the end chunk.
bool IsWholePng(PictureStream& stream) {
  bool sawData = false;
  for (bool first = true;; first = false) {
    unsigned char head[8];
    if (!stream.Take(head, sizeof head)) return false;
    const uint32_t length = BigEndian(head, 4);
    const std::string_view type(reinterpret_cast<const char*>(head + 4), 4);
    // Lengths above 2^31-1 and chunk types that are not four ASCII letters fail.
    if (length > 0x7FFFFFFFu || !std::all_of(type.begin(), type.end(), [](char letter) {
          return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
        }))
      return false;
    // The first chunk must be IHDR, and no later chunk may be.
    if (first != (type == "IHDR")) return false;
    Crc32 crc;
    // The checksum covers the type and the data but not the length.
    crc.Add(head + 4, 4);
    if (type == "IHDR") {
      unsigned char header[13];
      if (length != sizeof header || !stream.Take(header, sizeof header)) return false;
      crc.Add(header, sizeof header);
      const uint32_t width = BigEndian(header, 4);
      const uint32_t height = BigEndian(header + 4, 4);
      // Also needs compression and filter method 0 and interlace 0 or 1, as PNG defines them.
      if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu ||
          !IsPngDepthOfColour(header[8], header[9]) || header[10] != 0 || header[11] != 0 || header[12] > 1)
        return false;
    } else if (!stream.Pass(length,
                            [&](const unsigned char* bytes, size_t count) { crc.Add(bytes, count); })) {
      return false;
    }
    unsigned char stored[4];
    if (!stream.Take(stored, sizeof stored) || BigEndian(stored, 4) != crc.value()) return false;
    if (type == "IDAT") sawData = true;
    // Bytes after the end chunk are never read.
    if (type == "IEND") return sawData;
  }
}

bool IsJpegFrame(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Every segment whole, a sound frame header before the first scan, and the end marker after it; the
// scans' coded data is passed over up to the marker that follows it.
bool IsWholeJpeg(PictureStream& stream) {
  bool sawFrame = false;
  bool sawScan = false;
  std::optional<unsigned char> marker;
  for (;;) {
    // A marker found at the end of scan data is handled here without reading a new one.
    if (!marker) {
      const std::optional<unsigned char> lead = stream.Byte();
      if (lead != 0xFF) return false;
      // Any run of fill bytes 0xFF before a marker is skipped.
      do marker = stream.Byte();
      while (marker == 0xFF);
      if (!marker) return false;
    }
    const unsigned char kind = *marker;
    marker.reset();
    if (kind == 0xD9) return sawFrame && sawScan;
    // These markers carry no length, so no segment follows them.
    if (kind == 0x01 || (kind >= 0xD0 && kind <= 0xD7)) continue;
    if (kind == 0xD8 || kind == 0x00) return false;
    unsigned char lengthBytes[2];
    if (!stream.Take(lengthBytes, 2)) return false;
    const uint32_t length = BigEndian(lengthBytes, 2);
    if (length < 2) return false;
    if (IsJpegFrame(kind)) {
      unsigned char frame[6];
      // The frame header is precision, height, width and component count, then three bytes per
      // component: 3 components need a length of exactly 8 + 9 = 17.
      if (length < 8 || !stream.Take(frame, sizeof frame)) return false;
      const uint32_t height = BigEndian(frame + 1, 2);
      const uint32_t width = BigEndian(frame + 3, 2);
      const unsigned components = frame[5];
      if (width == 0 || height == 0 || components == 0 || components > 4 || length != 8 + 3 * components ||
          !stream.Pass(3 * components))
        return false;
      sawFrame = true;
      continue;
    }
    // The length counts its own two bytes.
    if (!stream.Pass(length - 2)) return false;
    if (kind != 0xDA) continue;
    // A scan before any frame header fails.
    if (!sawFrame) return false;
    sawScan = true;
    for (;;) {
      std::optional<unsigned char> byte = stream.Byte();
      if (!byte) return false;
      if (*byte != 0xFF) continue;
      do byte = stream.Byte();
      while (byte == 0xFF);
      if (!byte) return false;
      // 0xFF 0x00 is an escaped data byte, and the restart markers belong to the data; any other
      // marker ends the scan.
      if (*byte == 0x00 || (*byte >= 0xD0 && *byte <= 0xD7)) continue;
      marker = byte;
      break;
    }
  }
}

bool PassSubBlocks(PictureStream& stream) {
  for (;;) {
    const std::optional<unsigned char> size = stream.Byte();
    // Each sub-block starts with its size byte; size 0 ends the run, and running out of data first
    // fails.
    if (!size) return false;
    if (*size == 0) return true;
    if (!stream.Pass(*size)) return false;
  }
}

bool PassColourTable(PictureStream& stream, unsigned char flags) {
  // A table follows only when the top bit is set, and holds 3 × 2^(n+1) bytes: low bits 7 give
  // 768.
  return (flags & 0x80) == 0 || stream.Pass(3u << ((flags & 0x07) + 1));
}

// The screen and each block whole, at least one image with its data; the trailer may be missing, as
// browsers show such files.
bool IsWholeGif(PictureStream& stream) {
  unsigned char screen[7];
  // The logical screen's width and height must not be zero.
  if (!stream.Take(screen, sizeof screen) || LittleEndian16(screen) == 0 || LittleEndian16(screen + 2) == 0 ||
      !PassColourTable(stream, screen[4]))
    return false;
  int images = 0;
  for (;;) {
    const std::optional<unsigned char> block = stream.Byte();
    // The trailer, or the end of the data, ends the file; it is whole only if it held an image.
    if (!block || *block == 0x3B) return images > 0;
    if (*block == 0x21) {
      // An extension is a label byte, then its sub-blocks.
      if (!stream.Pass(1) || !PassSubBlocks(stream)) return false;
    } else if (*block == 0x2C) {
      unsigned char image[9];
      if (!stream.Take(image, sizeof image) || LittleEndian16(image + 4) == 0 ||
          LittleEndian16(image + 6) == 0 || !PassColourTable(stream, image[8]))
        return false;
      const std::optional<unsigned char> codeSize = stream.Byte();
      // The LZW minimum code size must be between 2 and 8 before the image's data sub-blocks.
      if (!codeSize || *codeSize < 2 || *codeSize > 8 || !PassSubBlocks(stream)) return false;
      ++images;
    } else {
      return false;
    }
  }
}

}  // namespace

std::optional<std::string> PictureMediaType(const PictureReader& read) {
  PictureStream stream(read);
  unsigned char start[6];
  // Two bytes are enough to tell a JPEG.
  if (!stream.Take(start, 2)) return std::nullopt;
  if (start[0] == 0xFF && start[1] == 0xD8) {
    if (IsWholeJpeg(stream)) return "image/jpeg";
    return std::nullopt;
  }
  if (!stream.Take(start + 2, 4)) return std::nullopt;
  const std::string_view opening(reinterpret_cast<const char*>(start), sizeof start);
  if (opening == "GIF87a" || opening == "GIF89a") {
    if (IsWholeGif(stream)) return "image/gif";
    return std::nullopt;
  }
  unsigned char rest[2];
  // The PNG signature is eight bytes: six compared as opening, then two more taken here.
  if (opening == "\x89PNG\r\n" && stream.Take(rest, 2) && rest[0] == 0x1A && rest[1] == '\n' &&
      IsWholePng(stream))
    return "image/png";
  return std::nullopt;
}

}  // namespace plimo
