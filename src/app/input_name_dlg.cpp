/*
 * Builds the modal name dialog from a fixed layout in dialog units: the explanatory labels, one
 * name field, and OK and Cancel buttons, each placed in pixels through DialogUnitsToPixels at a
 * fixed window size. OK copies the field into name_ as Text and then accepts. Cancel rejects and
 * leaves name_ as it was, so a caller should read Name only after an accepted exec.
 */
#include "app/input_name_dlg.hpp"

#include <QPushButton>

#include "app/dialog_layout.hpp"
#include "app/dialog_template.hpp"
#include "app/qt_text.hpp"

namespace plimo {
namespace {

// Dialog template 103.
constexpr TemplateRect kClientArea{0, 0, 199, 115};
constexpr TemplateRect kNameEdit{41, 57, 126, 14};
constexpr TemplateRect kOkButton{47, 82, 50, 14};
constexpr TemplateRect kCancelButton{101, 82, 50, 14};

constexpr TemplateLabel kLabels[] = {
    {{17, 59, 22, 8}, "이름 : "},
    {{17, 14, 161, 8}, "국외 거주자를 선택하셨습니다. 국외 거주자의 경우 "},
    {{17, 25, 132, 8}, "Plimo의 정책상 [이름]정보가 필요합니다."},
    {{17, 36, 164, 8}, "아래에 이름을 입력하신 후 [확인]버튼을 클릭하세요."},
};

}  // namespace

CInputNameDlg::CInputNameDlg(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      nameEdit_(new QLineEdit(this)) {
  setWindowTitle(QString::fromUtf8("이름 입력"));
  setFont(DialogFont());
  setFixedSize(DialogUnitsToPixels(kClientArea).size());

  // Created in the template's order, which is the tab order: the field has the focus at once.
  nameEdit_->setGeometry(DialogUnitsToPixels(kNameEdit));
  AddTemplateLabels(*this, kLabels);
  auto* ok = new QPushButton(QString::fromUtf8("확인"), this);
  ok->setGeometry(DialogUnitsToPixels(kOkButton));
  // Enter in the name field presses OK, so the typed name is stored before the dialog closes
  // rather than being lost.
  ok->setDefault(true);
  auto* cancel = new QPushButton(QString::fromUtf8("취소"), this);
  cancel->setGeometry(DialogUnitsToPixels(kCancelButton));

  connect(ok, &QPushButton::clicked, this, &CInputNameDlg::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  nameEdit_->setFocus();
}

void CInputNameDlg::OnOK() {
  name_ = ToText(nameEdit_->text());
  accept();
}

}  // namespace plimo
