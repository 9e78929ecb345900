// What a pending file does alike on both systems; creating, committing and discarding it differ.
#include "platform/files.hpp"

namespace plimo {

PendingFile::PendingFile(Text path, std::filesystem::path finalPath, std::filesystem::path temporaryPath,
                         std::FILE* file)
    : path_(std::move(path)),
      finalPath_(std::move(finalPath)),
      temporaryPath_(std::move(temporaryPath)),
      file_(file) {}

PendingFile::~PendingFile() {
  Discard();
}

bool PendingFile::Write(const void* bytes, size_t count) {
  return file_ && std::fwrite(bytes, 1, count, file_) == count;
}

}  // namespace plimo
