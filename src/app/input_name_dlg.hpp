// The dialog that asks an overseas resident for the name that the service's login then needs.
#pragma once

#include <QDialog>
#include <QLineEdit>

#include "text/text.hpp"

namespace plimo {

class CInputNameDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CInputNameDlg(QWidget* parent = nullptr);

  // After an accepted dialog: the field as typed, neither trimmed nor checked; it may be empty.
  const Text& Name() const { return name_; }

 private:
  void OnOK();

  Text name_;
  QLineEdit* nameEdit_;
};

}  // namespace plimo
