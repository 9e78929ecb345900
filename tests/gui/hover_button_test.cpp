/*
 * Checks CHoverButton against its bitmap strips. A strip holds three equal-width pictures side by
 * side (normal, pressed and hover), and the test cuts the expected one out and compares it pixel
 * for pixel with a grab of the button. Enter, press and leave are sent to the widget directly,
 * with no real mouse. Other slots check the fixed size each strip gives, the refusal of an unknown
 * strip, double-click handling, the hand cursor and the two tool tip states.
 */
#include "app/hover_button.hpp"

#include <QApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "app/bitmaps.hpp"
#include "gui/gui_test.hpp"

namespace plimo::test {
namespace {

// Each value is the picture's index in the strip, used to compute its horizontal offset.
enum class Picture { Normal = 0, Pressed = 1, Hover = 2 };

// Cuts one picture out of the strip. With a strip 210 pixels wide each picture is 70 wide, so
// Hover (2) starts at x 140. Both sides are converted to RGB32 so that pixel format does not
// affect the comparison.
QImage PictureOfStrip(int stripId, Picture picture) {
  const QImage strip = bitmap::Load(stripId).toImage().convertToFormat(QImage::Format_RGB32);
  const int width = strip.width() / 3;
  return strip.copy(static_cast<int>(picture) * width, 0, width, strip.height());
}

// grab() renders the button into a pixmap without it being shown.
QImage Shown(CHoverButton& button) {
  return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Enter(QWidget& widget) {
  // Position 3,3 lies inside even the 15 by 15 buttons.
  QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
  QApplication::sendEvent(&widget, &enter);
}

void SendMouse(QWidget& widget, QEvent::Type type) {
  const QPointF inside(3, 3);
  // The buttons argument holds what is down after the event: left for press and double click,
  // nothing for release.
  QMouseEvent event(type, inside, widget.mapToGlobal(inside), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

}  // namespace

class HoverButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsThePictureOfItsState_data() {
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("picture");
    QTest::newRow("outside") << false << false << true << int(Picture::Normal);
    QTest::newRow("under the mouse") << true << false << true << int(Picture::Hover);
    QTest::newRow("pressed") << false << true << true << int(Picture::Pressed);
    // Pressed wins when both hold; the disabled row shows that disabling a hovered button brings
    // back the normal picture.
    QTest::newRow("pressed wins over hover") << true << true << true << int(Picture::Pressed);
    QTest::newRow("disabled under the mouse") << true << false << false << int(Picture::Normal);
  }
  void ShowsThePictureOfItsState() {
    QFETCH(bool, hover);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(int, picture);
    CHoverButton button;
    QVERIFY(button.LoadStrip(resource::kBackupActive));
    button.setFocus();
    if (hover) Enter(button);
    if (pressed) SendMouse(button, QEvent::MouseButtonPress);
    // Enabled is set after the hover and press, so disabling has to undo what the mouse already
    // did.
    button.setEnabled(enabled);
    QCOMPARE(Shown(button), PictureOfStrip(resource::kBackupActive, static_cast<Picture>(picture)));
  }

  void LeavingShowsTheNormalPictureAgain() {
    CHoverButton button;
    button.LoadStrip(resource::kCloseActive);
    Enter(button);
    // A plain Leave event, as Qt sends when the pointer leaves the widget.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    QCOMPARE(Shown(button), PictureOfStrip(resource::kCloseActive, Picture::Normal));
  }

  // Each row pairs a strip with the size of one of its pictures, which the button must take.
  void KeepsThePictureSizeWhateverResizesIt_data() {
    QTest::addColumn<int>("strip");
    QTest::addColumn<QSize>("size");
    QTest::newRow("132 backup") << resource::kBackupActive << QSize(70, 26);
    QTest::newRow("147 backup, inactive") << resource::kBackupInactive << QSize(70, 26);
    QTest::newRow("133 developer blog") << resource::kDevBlogActive << QSize(91, 26);
    QTest::newRow("146 developer blog, inactive") << resource::kDevBlogInactive << QSize(91, 26);
    QTest::newRow("134 minimise") << resource::kMinimizeActive << QSize(15, 15);
    QTest::newRow("145 minimise, inactive") << resource::kMinimizeInactive << QSize(15, 15);
    QTest::newRow("135 close") << resource::kCloseActive << QSize(15, 15);
    QTest::newRow("144 close, inactive") << resource::kCloseInactive << QSize(15, 15);
  }
  void KeepsThePictureSizeWhateverResizesIt() {
    QFETCH(int, strip);
    QFETCH(QSize, size);
    CHoverButton button;
    // A resize before loading, a resize after it and a 3 by 3 setGeometry must all leave the
    // picture's size in place.
    button.resize(200, 90);
    QVERIFY(button.LoadStrip(strip));
    QCOMPARE(button.size(), size);
    button.resize(200, 90);
    QCOMPARE(button.size(), size);
    button.setGeometry(4, 4, 3, 3);
    QCOMPARE(button.size(), size);
  }

  void AnUnknownStripLeavesTheButtonAsItWas() {
    CHoverButton button;
    button.LoadStrip(resource::kCloseActive);
    // An unknown id returns false and keeps the earlier strip and its size.
    QVERIFY(!button.LoadStrip(999));
    QCOMPARE(button.StripId(), resource::kCloseActive);
    QCOMPARE(button.size(), QSize(15, 15));
  }

  void AQuickDoubleClickGivesTwoClicks() {
    CHoverButton button;
    button.LoadStrip(resource::kBackupActive);
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    // The second press of a quick pair arrives as a double click alone.
    SendMouse(button, QEvent::MouseButtonPress);
    SendMouse(button, QEvent::MouseButtonRelease);
    SendMouse(button, QEvent::MouseButtonDblClick);
    SendMouse(button, QEvent::MouseButtonRelease);
    // Press and release, then double click and release, must count two clicks, so the double click
    // acts as a second press.
    QCOMPARE(clicks.count(), 2);
  }

  void ShowsTheHandAndItsToolTip() {
    CHoverButton button;
    button.LoadStrip(resource::kBackupActive);
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    button.SetToolTipText(QStringLiteral("first"), CHoverButton::ToolTipState::Active);
    // An empty inactive text set afterwards must not replace the active one in toolTip().
    button.SetToolTipText(QString(), CHoverButton::ToolTipState::Inactive);
    QCOMPARE(button.toolTip(), QStringLiteral("first"));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // A ToolTip help event at a point inside the button asks for the tip as hovering would.
    QHelpEvent help(QEvent::ToolTip, QPoint(3, 3), button.mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(&button, &help);
    // QTRY polls because the tip may be shown only after further events.
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("first"));
    // Hiding the tip keeps it from leaking into the next slot.
    QToolTip::hideText();
  }

  void AnInactiveToolTipStaysHidden() {
    CHoverButton button;
    button.LoadStrip(resource::kBackupActive);
    button.SetToolTipText(QStringLiteral("quiet"), CHoverButton::ToolTipState::Inactive);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QHelpEvent help(QEvent::ToolTip, QPoint(3, 3), button.mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(&button, &help);
    // The short wait gives a tip time to appear before the check that none did.
    QTest::qWait(50);
    QVERIFY(!QToolTip::isVisible());
  }
};

static RegisterGuiTest<HoverButtonTest> registration;

}  // namespace plimo::test

#include "hover_button_test.moc"
