/*
 * Builds the skinned main window from Qt widgets, hands their clicks, timer timeouts, activation
 * changes and close requests to window_, and paints the skin behind them. The constructor's order
 * matters: controls and timers are made, the skins loaded, the frameless window fixed in size and
 * masked, and only then is window_ opened. Escape, the close button and the window's close event
 * all end in window_.CloseOrStop. Dragging the title band moves the window, through the window
 * manager when it allows and by hand otherwise.
 */
#include "app/backup_dlg.hpp"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "app/about_dlg.hpp"
#include "app/bitmaps.hpp"
#include "app/dialog_layout.hpp"
#include "app/dialog_template.hpp"
#include "app/message_boxes.hpp"
#include "app/resource_ids.hpp"
#include "app/window_shape.hpp"

namespace plimo {
namespace {

// Labels, the check box and the status line are drawn on the skin, which is light whatever the
// desktop's colours are.
void UseBlackText(QWidget& widget) {
  // Text colours edit fields and WindowText colours labels and check boxes, so one helper serves
  // both.
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::WindowText, Qt::black);
  widget.setPalette(palette);
}

// An edit field that shows the skin through its background.
void MakeTransparent(QLineEdit& edit) {
  UseBlackText(edit);
  QPalette palette = edit.palette();
  // A transparent Base lets the skin painted in paintEvent show through; the black text is set
  // first so it stays readable on it.
  palette.setColor(QPalette::Base, Qt::transparent);
  edit.setPalette(palette);
}

QLineEdit* CreateFieldEdit(QWidget* parent, TemplateRect place, QSize size) {
  auto* edit = new QLineEdit(parent);
  edit->setFrame(false);
  // Only the top-left comes from dialog units; the size is given in pixels, unlike the bars and
  // labels, which take the whole converted rectangle.
  edit->setGeometry(QRect(DialogUnitsToPixels(place).topLeft(), size));
  return edit;
}

QProgressBar* CreateProgressBar(QWidget* parent, TemplateRect place, int position) {
  auto* bar = new QProgressBar(parent);
  bar->setGeometry(DialogUnitsToPixels(place));
  // The 0 to 100 range makes the value a percentage, matching the text of the percent label beside
  // it.
  bar->setRange(0, 100);
  bar->setValue(position);
  bar->setTextVisible(false);
  // The bars turn grey with the skin when the window is not active.
  QPalette palette = bar->palette();
  palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0x3a, 0xa8, 0x4a));
  palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xa4, 0xa7, 0xa4));
  bar->setPalette(palette);
  return bar;
}

QLabel* CreatePercentLabel(QWidget* parent, TemplateRect place, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(DialogUnitsToPixels(place));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  UseBlackText(*label);
  return label;
}

CHoverButton* CreateHoverButton(QWidget* parent, TemplateRect place) {
  auto* button = new CHoverButton(parent);
  // Only the position is set here; the button keeps whatever size it has.
  button->move(DialogUnitsToPixels(place).topLeft());
  return button;
}

QTimer* CreateSingleShotTimer(QObject* parent, const char* name) {
  auto* timer = new QTimer(parent);
  timer->setObjectName(QString::fromLatin1(name));
  // Single-shot, so each start yields exactly one timeout to window_.
  timer->setSingleShot(true);
  return timer;
}

}  // namespace

CBackupDlg::CBackupDlg(BackupWindowOptions options)
    : QDialog(nullptr, Qt::Window | Qt::FramelessWindowHint), window_(*this, bridge_, std::move(options)) {
  setFont(DialogFont());
  CreateControls();
  CreateTimers();
  setWindowIcon(bitmap::ProgramIcon());
  LoadSkins();
  setFixedSize(skin::kWindowSize);
  setMask(WindowShape());
  // Opened last, once every control, timer and skin exists.
  window_.Open();
}

void CBackupDlg::CreateControls() {
  // Created in the template's order, which is also the tab order.
  using namespace main_dialog;
  blogIdEdit_ = CreateFieldEdit(this, kBlogIdEdit, kBlogIdEditSize);
  blogIdEdit_->setObjectName("blogIdEdit");
  passwordEdit_ = CreateFieldEdit(this, kPasswordEdit, kPasswordEditSize);
  passwordEdit_->setObjectName("passwordEdit");
  passwordEdit_->setEchoMode(QLineEdit::Password);

  backupButton_ = CreateHoverButton(this, kBackupButton);
  backupButton_->setObjectName("backupButton");
  devBlogButton_ = CreateHoverButton(this, kDevBlogButton);
  devBlogButton_->setObjectName("devBlogButton");

  // The file bar starts full and hidden, unlike the total bar, which starts empty and visible.
  fileProgress_ = CreateProgressBar(this, kFileProgress, 100);
  fileProgress_->setObjectName("fileProgress");
  fileProgress_->hide();
  filePercent_ = CreatePercentLabel(this, kFilePercent, QStringLiteral("100%"));
  filePercent_->setObjectName("filePercent");
  filePercent_->hide();

  statusLine_ = new QLineEdit(this);
  statusLine_->setObjectName("statusLine");
  statusLine_->setGeometry(DialogUnitsToPixels(kStatusLine));
  statusLine_->setFrame(false);
  statusLine_->setReadOnly(true);
  // Position 0 keeps the start of a long status in view.
  statusLine_->setCursorPosition(0);
  MakeTransparent(*statusLine_);

  minimizeButton_ = CreateHoverButton(this, kMinimizeButton);
  minimizeButton_->setObjectName("minimizeButton");
  closeButton_ = CreateHoverButton(this, kCloseButton);
  closeButton_->setObjectName("closeButton");

  totalProgress_ = CreateProgressBar(this, kTotalProgress, 0);
  totalProgress_->setObjectName("totalProgress");
  totalPercent_ = CreatePercentLabel(this, kTotalPercent, QStringLiteral("0%"));
  totalPercent_->setObjectName("totalPercent");

  overseasCheck_ = new QCheckBox(QString::fromUtf8("국외 거주자"), this);
  overseasCheck_->setObjectName("overseasCheck");
  overseasCheck_->setGeometry(DialogUnitsToPixels(kOverseasCheck));
  UseBlackText(*overseasCheck_);

  // Backup, developer blog and close go to window_; minimizing is left to Qt alone.
  connect(backupButton_, &QAbstractButton::clicked, this, [this] { window_.OnBackupPressed(); });
  connect(devBlogButton_, &QAbstractButton::clicked, this, [this] { window_.OnDevBlogPressed(); });
  connect(minimizeButton_, &QAbstractButton::clicked, this, &QWidget::showMinimized);
  connect(closeButton_, &QAbstractButton::clicked, this, [this] { window_.CloseOrStop(); });
}

void CBackupDlg::CreateTimers() {
  focusTimer_ = CreateSingleShotTimer(this, "focusTimer");
  connect(focusTimer_, &QTimer::timeout, this, [this] { window_.OnTimer(WindowTimer::Focus); });
  closeAfterStopTimer_ = CreateSingleShotTimer(this, "closeAfterStopTimer");
  connect(closeAfterStopTimer_, &QTimer::timeout, this,
          [this] { window_.OnTimer(WindowTimer::CloseAfterStop); });
  endProcessTimer_ = CreateSingleShotTimer(this, "endProcessTimer");
  connect(endProcessTimer_, &QTimer::timeout, this, [this] { window_.OnTimer(WindowTimer::EndProcess); });
}

void CBackupDlg::LoadSkins() {
  // A missing skin is said once; the window then shows its plain background whenever that skin is due.
  activeSkin_ = bitmap::Load(resource::kSkinActive);
  // Each missing skin gets its own box, so with both missing the user sees two.
  if (activeSkin_.isNull()) ShowWarningBox(this, QString::fromUtf8("이미지파일을 로드할 수 없습니다."));
  inactiveSkin_ = bitmap::Load(resource::kSkinInactive);
  if (inactiveSkin_.isNull()) ShowWarningBox(this, QString::fromUtf8("이미지파일을 로드할 수 없습니다."));
}

void CBackupDlg::ShowAbout() {
  CAboutDlg about(this);
  ExecCentredOver(about, this);
}

void CBackupDlg::reject() {
  // QDialog::reject would hide the dialog; instead Escape is treated like the close button.
  window_.CloseOrStop();
}

void CBackupDlg::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  window_.OnActivation(isActiveWindow() ? Activation::Active : Activation::Inactive);
  // Repainting makes paintEvent choose the skin that matches the new activation state.
  update();
}

void CBackupDlg::closeEvent(QCloseEvent* event) {
  // Qt's close is refused, leaving CloseOrStop to decide whether the window goes or a run is
  // stopped first.
  event->ignore();
  window_.CloseOrStop();
}

void CBackupDlg::contextMenuEvent(QContextMenuEvent* event) {
  // The title band's menu stands in for the system menu of a window with a caption bar.
  if (!InDragBand(event->pos())) {
    QDialog::contextMenuEvent(event);
    return;
  }
  QMenu menu(this);
  // The title band's menu holds a single entry, which opens the About box modally over this
  // window.
  menu.addAction(QString::fromUtf8("PlimoBackup 정보(&A)..."), this, &CBackupDlg::ShowAbout);
  menu.exec(event->globalPos());
}

void CBackupDlg::keyPressEvent(QKeyEvent* event) {
  // Return neither closes the window nor presses a button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CBackupDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && InDragBand(event->position().toPoint())) {
    // The window manager moves the window when it can; otherwise the window follows the pointer.
    if (!windowHandle() || !windowHandle()->startSystemMove())
      dragOffset_ = event->globalPosition().toPoint() - pos();
  }
  QDialog::mousePressEvent(event);
}

void CBackupDlg::mouseMoveEvent(QMouseEvent* event) {
  // For example, pressing at global (110, 60) with the window at (100, 50) keeps (10, 10); moving
  // the pointer to (210, 160) then puts the window at (200, 150).
  if (dragOffset_ && (event->buttons() & Qt::LeftButton))
    move(event->globalPosition().toPoint() - *dragOffset_);
  QDialog::mouseMoveEvent(event);
}

void CBackupDlg::mouseReleaseEvent(QMouseEvent* event) {
  // Any button's release ends a drag by hand, whichever button started it.
  dragOffset_.reset();
  QDialog::mouseReleaseEvent(event);
}

void CBackupDlg::paintEvent(QPaintEvent*) {
  // Chosen on every paint, so a box of ours in front also turns the skin grey.
  const QPixmap& skin = isActiveWindow() ? activeSkin_ : inactiveSkin_;
  // With no skin loaded nothing is drawn, so the plain background shows.
  if (skin.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, skin);
}

}  // namespace plimo
