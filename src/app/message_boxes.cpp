#include "app/message_boxes.hpp"

#include <QMessageBox>
#include <QTimer>

namespace plimo {

QString ApplicationTitle() {
  return QString::fromUtf8("Plimo 블로그 백업 프로그램");
}

int ExecCentredOver(QDialog& dialog, QWidget* owner) {
  QWidget* window = owner ? owner->window() : nullptr;
  if (window && window->isVisible()) {
    // A box lays itself out as it shows; it is placed once it knows its size.
    QTimer::singleShot(0, &dialog, [&dialog, window] {
      dialog.move(window->frameGeometry().center() - dialog.rect().center());
    });
  }
  return dialog.exec();
}

void ShowWarningBox(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Warning, ApplicationTitle(), text, QMessageBox::Ok, owner);
  // A message may quote the service; markup in it is shown, never rendered.
  box.setTextFormat(Qt::PlainText);
  ExecCentredOver(box, owner);
}

bool AskQuestionBox(QWidget* owner, const QString& question) {
  QMessageBox box(QMessageBox::Question, ApplicationTitle(), question, QMessageBox::Yes | QMessageBox::No,
                  owner);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Yes);
  return ExecCentredOver(box, owner) == QMessageBox::Yes;
}

}  // namespace plimo
