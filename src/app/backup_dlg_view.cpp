// The window's side of ToolkitWindow: what the shared logic asks of Qt's controls, boxes and dialogs.
#include <QDir>

#include "app/backup_dlg.hpp"
#include "app/input_name_dlg.hpp"
#include "app/message_boxes.hpp"
#include "app/path_dialog.hpp"
#include "app/qt_text.hpp"

namespace plimo {
namespace {

// What a frameless line edit keeps free at each side of its text.
constexpr int kStatusTextMargin = 2;

}  // namespace

CHoverButton* CBackupDlg::Button(WindowButton button) const {
  switch (button) {
    case WindowButton::Backup:
      return backupButton_;
    case WindowButton::DevBlog:
      return devBlogButton_;
    case WindowButton::Minimize:
      return minimizeButton_;
    case WindowButton::Close:
      return closeButton_;
  }
  return nullptr;
}

QTimer* CBackupDlg::Timer(WindowTimer timer) const {
  switch (timer) {
    case WindowTimer::Focus:
      return focusTimer_;
    case WindowTimer::CloseAfterStop:
      return closeAfterStopTimer_;
    case WindowTimer::EndProcess:
      return endProcessTimer_;
  }
  return nullptr;
}

Text CBackupDlg::FieldText(WindowField field) const {
  switch (field) {
    case WindowField::BlogId:
      return ToText(blogIdEdit_->text());
    case WindowField::Password:
      return ToText(passwordEdit_->text());
  }
  return {};
}

bool CBackupDlg::OverseasChecked() const {
  return overseasCheck_->isChecked();
}

void CBackupDlg::FocusBlogId() {
  blogIdEdit_->setFocus();
}

// A text wider than the line loses its middle, never a part of a character: the start says what
// happens and the end names the file or the folder. The whole text stays in the tooltip.
void CBackupDlg::ShowStatus(const std::string& text) {
  const QString whole = QString::fromStdString(text);
  const int room = statusLine_->contentsRect().width() - 2 * kStatusTextMargin;
  const QString shown = statusLine_->fontMetrics().elidedText(whole, Qt::ElideMiddle, room);
  statusLine_->setText(shown);
  statusLine_->setToolTip(shown == whole ? QString() : whole);
  // The line starts at its beginning, as a fresh text in an edit field does.
  statusLine_->setCursorPosition(0);
}

void CBackupDlg::ShowProgress(WindowProgress bar, int position, const std::string& label) {
  const bool total = bar == WindowProgress::Total;
  (total ? totalProgress_ : fileProgress_)->setValue(position);
  (total ? totalPercent_ : filePercent_)->setText(QString::fromStdString(label));
}

void CBackupDlg::ShowFileProgress(bool visible) {
  fileProgress_->setVisible(visible);
  filePercent_->setVisible(visible);
}

void CBackupDlg::SetTitle(const std::string& title) {
  setWindowTitle(QString::fromStdString(title));
}

void CBackupDlg::SetButtonStrip(WindowButton button, int stripId) {
  Button(button)->LoadStrip(stripId);
}

void CBackupDlg::SetButtonToolTip(WindowButton button, const std::string& text) {
  Button(button)->SetToolTipText(QString::fromStdString(text), CHoverButton::ToolTipState::Active);
}

void CBackupDlg::StartTimer(WindowTimer timer, std::chrono::milliseconds delay) {
  Timer(timer)->start(delay);
}

void CBackupDlg::ShowWarning(const std::string& text) {
  ShowWarningBox(this, QString::fromStdString(text));
}

bool CBackupDlg::AskQuestion(const std::string& question) {
  return AskQuestionBox(this, QString::fromStdString(question));
}

std::optional<Text> CBackupDlg::AskName() {
  CInputNameDlg dialog(this);
  if (ExecCentredOver(dialog, this) != QDialog::Accepted) return std::nullopt;
  return dialog.Name();
}

std::optional<std::string> CBackupDlg::AskFolder() {
  CPathDialog chooser;
  if (chooser.BrowseForFolder(QString::fromUtf8("다운로드 받으실 디렉토리를 선택해 주세요."),
                              QDir::homePath(), this) != CPathDialog::BrowseResult::Chosen)
    return std::nullopt;
  return chooser.GetPath();
}

void CBackupDlg::Hide() {
  hide();
}

void CBackupDlg::End() {
  accept();
}

}  // namespace plimo
