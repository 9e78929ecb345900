#include "export/run_export.hpp"

#include "export/archive_reader.hpp"
#include "export/wordpress_file.hpp"

namespace plimo {

bool WriteWordPressFileOf(const Text& archiveRoot) {
  const std::unique_ptr<ExportWriter> writer = MakeWordPressFile(
      {.outFolder = DefaultExportFolder(archiveRoot), .archiveFolder = archiveRoot, .baseUrl = {}});
  return ReadArchive(archiveRoot, *writer).has_value();
}

}  // namespace plimo
