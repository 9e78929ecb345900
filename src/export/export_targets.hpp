// The homes an archive can be carried to, by the name a person asks for, and where each is written.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "export/exported_blog.hpp"
#include "text/text.hpp"

namespace plimo {

struct ExportOptions {
  Text outFolder;  // the export folder: nothing is written outside it
  Text archiveFolder;  // the archive read, whose files an export may carry along
  // Where the archive folder will be served while the new home fetches its files ("http://…", no
  // trailing '/'); empty for the files' addresses at the service.
  std::string baseUrl;
};

using MakeExportWriter = std::unique_ptr<ExportWriter> (*)(const ExportOptions&);

struct ExportTarget {
  const char* name;       // as --to takes it
  const char* written;    // the file or folder it makes in the export folder
  const char* described;  // what that is, for the person who asked (UTF-8)
  MakeExportWriter make;
};

// Nothing for a name no target has.
const ExportTarget* FindExportTarget(std::string_view name);
// The names, "wordpress|…", for the usage text.
std::string ExportTargetNames();

// The export folder when none is chosen: inside the archive, where the files it links to are.
Text DefaultExportFolder(const Text& archiveRoot);

}  // namespace plimo
