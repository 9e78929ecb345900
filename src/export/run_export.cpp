/*
 * Writes the WordPress file for a finished archive into its default export folder.
 */
#include "export/run_export.hpp"

#include "export/archive_reader.hpp"
#include "export/export_targets.hpp"
#include "export/wordpress_file.hpp"

namespace plimo {

WriteResult WriteWordPressFileOf(const Text& archiveRoot) {
  const Text folder = DefaultExportFolder(archiveRoot);
  // An empty baseUrl leaves media at their addresses at the service.
  const std::unique_ptr<ExportWriter> writer =
      MakeWordPressFile({.outFolder = folder, .archiveFolder = archiveRoot, .baseUrl = {}});
  return WriteResultOf(ReadArchive(archiveRoot, *writer).has_value(), folder + "\\" + kWordPressFileName);
}

}  // namespace plimo
