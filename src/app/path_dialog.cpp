/*
 * Runs a folder-only chooser modally over the owner. An accepted, non-empty first selection is
 * stored in path_ as UTF-8 and gives Chosen. A cancel or an empty selection gives NotChosen and
 * leaves path_ unchanged.
 */
#include "app/path_dialog.hpp"

#include <QFileDialog>

#include "app/message_boxes.hpp"

namespace plimo {

CPathDialog::BrowseResult CPathDialog::BrowseForFolder(const QString& title, const QString& initialFolder,
                                                       QWidget* owner) {
  QFileDialog chooser(owner, title, initialFolder);
  chooser.setFileMode(QFileDialog::Directory);
  chooser.setOption(QFileDialog::ShowDirsOnly);
  if (ExecCentredOver(chooser, owner) != QDialog::Accepted) return BrowseResult::NotChosen;
  const QString folder = chooser.selectedFiles().value(0);
  if (folder.isEmpty()) return BrowseResult::NotChosen;
  path_ = folder.toStdString();
  return BrowseResult::Chosen;
}

}  // namespace plimo
