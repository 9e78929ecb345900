/*
 * Qt Test slots drive the program's small dialogs (the name prompt, the about box, the folder
 * chooser and the yes/no box) through their modal loops. exec() blocks, so each test queues its
 * actions with a zero-delay timer before it opens the dialog. The queued step then runs inside the
 * dialog's own event loop: it finds the controls, acts, and closes the dialog. The test then
 * checks what exec() or the chooser returned and what the step recorded. For Qt's own dialogs, the
 * step finds the window as the active modal widget and polls with QTRY until it appears.
 */
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/about_dlg.hpp"
#include "app/input_name_dlg.hpp"
#include "app/message_boxes.hpp"
#include "app/path_dialog.hpp"
#include "gui/gui_test.hpp"
#include "platform/codepage.hpp"
#include "support/temp_folder.hpp"

namespace plimo::test {
namespace {

// Runs the step once the dialog has opened and its modal loop is turning.
void WhenOpen(QDialog& dialog, std::function<void()> step) {
  // A zero-delay single shot fires only once an event loop turns, which here is the loop that
  // exec() starts. The dialog is the context object, so the step is dropped if the dialog goes
  // first. The dialog is captured by reference and must outlive exec().
  QTimer::singleShot(0, &dialog, [&dialog, step = std::move(step)] {
    // QVERIFY returns from the lambda on failure, so a dialog that never shows leaves the step
    // unrun.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    step();
  });
}

// Returns the first child push button whose text equals the UTF-8 label exactly, or null when none
// matches.
QPushButton* ButtonLabelled(QDialog& dialog, const char* utf8Label) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (button->text() == QString::fromUtf8(utf8Label)) return button;
  return nullptr;
}

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the bytes to type as UTF-8 and whether Return, rather than the 확인 button,
  // confirms. The spaced row checks that leading and trailing blanks are kept.
  void NameDialogTakesTheNameAsTyped_data() {
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<bool>("pressReturn");
    QTest::newRow("a name, confirmed with the button") << QByteArray("홍길동") << false;
    QTest::newRow("an empty name is fine") << QByteArray() << false;
    QTest::newRow("Return confirms") << QByteArray(" 김 철수 ") << true;
  }
  void NameDialogTakesTheNameAsTyped() {
    QFETCH(QByteArray, typed);
    QFETCH(bool, pressReturn);
    CInputNameDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("이름 입력"));
    WhenOpen(dialog, [&] {
      auto* field = dialog.findChild<QLineEdit*>();
      // The line edit must already hold focus when the dialog opens, so typing goes straight into
      // it.
      QCOMPARE(QApplication::focusWidget(), field);
      // insert puts the whole string at the cursor in one go, not as key presses, so Hangul
      // reaches the field without an input method.
      field->insert(QString::fromUtf8(typed));
      if (pressReturn)
        QTest::keyClick(field, Qt::Key_Return);
      else
        ButtonLabelled(dialog, "확인")->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // Name() is compared with the typed bytes passed through Cp949, so the dialog hands the name
    // back in that code page.
    QCOMPARE(dialog.Name(), Cp949(typed.constData()));
  }

  void NameDialogCancels_data() {
    // way picks how the prompt is dismissed: 0 the 취소 button, 1 closing the window, 2 the Escape
    // key.
    QTest::addColumn<int>("way");
    QTest::newRow("cancel button") << 0;
    QTest::newRow("close box") << 1;
    QTest::newRow("Escape") << 2;
  }
  void NameDialogCancels() {
    QFETCH(int, way);
    CInputNameDlg dialog;
    WhenOpen(dialog, [&] {
      // Text is typed first so that the empty Name() below shows a cancelled prompt discards it.
      QTest::keyClicks(dialog.findChild<QLineEdit*>(), QStringLiteral("kim"));
      if (way == 0) ButtonLabelled(dialog, "취소")->click();
      if (way == 1) dialog.close();
      if (way == 2) QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(dialog.Name().empty());
  }

  // way picks how the about box is closed: 0 Escape, 1 Return, 2 closing the window.
  void AboutBoxCloses_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Escape") << 0;
    QTest::newRow("Return") << 1;
    QTest::newRow("close box") << 2;
  }
  void AboutBoxCloses() {
    QFETCH(int, way);
    CAboutDlg about;
    QCOMPARE(about.windowTitle(), QString::fromUtf8("Plimo 블로그 백업 프로그램"));
    QVERIFY(about.findChildren<QPushButton*>().isEmpty());
    // Proves the step actually ran, so the box was not hidden by something else before the
    // visibility check.
    bool closedByStep = false;
    WhenOpen(about, [&] {
      if (way == 0) QTest::keyClick(&about, Qt::Key_Escape);
      if (way == 1) QTest::keyClick(&about, Qt::Key_Return);
      if (way == 2) about.close();
      closedByStep = true;
    });
    // The result of exec() is not checked, only that the box ran the step and is no longer
    // visible.
    about.exec();
    QVERIFY(closedByStep);
    QVERIFY(!about.isVisible());
  }

  void FolderChooserOffersFoldersFromHome() {
    TempFolder chosen;
    QWidget owner;
    CPathDialog chooser;
    QString title;
    QString startFolder;
    bool foldersOnly = false;
    // The chooser is parented to owner, which also serves as the timer's context. The step polls
    // until the QFileDialog is the active modal widget, because the timer can fire before the
    // chooser is up. It then records the title, start folder and mode, points the chooser at the
    // temporary folder and accepts.
    QTimer::singleShot(0, &owner, [&] {
      QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr);
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      title = dialog->windowTitle();
      startFolder = dialog->directory().absolutePath();
      foldersOnly = dialog->fileMode() == QFileDialog::Directory;
      dialog->setDirectory(QString::fromStdString(chosen.native().string()));
      // The test expects the directory set just before to become the chosen folder once the
      // chooser is accepted with no file selected.
      static_cast<QDialog*>(dialog)->accept();
    });
    const auto result = chooser.BrowseForFolder(
        QString::fromUtf8("다운로드 받으실 디렉토리를 선택해 주세요."), QDir::homePath(), &owner);
    QCOMPARE(title, QString::fromUtf8("다운로드 받으실 디렉토리를 선택해 주세요."));
    QCOMPARE(startFolder, QDir::home().absolutePath());
    QVERIFY(foldersOnly);
    QCOMPARE(result, CPathDialog::BrowseResult::Chosen);
    // GetPath() must equal the native string of the chosen folder.
    QCOMPARE(chooser.GetPath(), chosen.native().string());
  }

  // Qt's own buttons and labels, which the program does not name itself, speak the window's language.
  void StandardButtonsAndTheFolderChooserSpeakKorean() {
    QWidget owner;
    QStringList boxButtons;
    // The yes/no box comes first: the step gathers every button text and answers No, so
    // AskQuestionBox must return false.
    QTimer::singleShot(0, &owner, [&] {
      QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr);
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      for (QAbstractButton* button : box->buttons()) boxButtons << button->text();
      box->button(QMessageBox::No)->click();
    });
    QVERIFY(!AskQuestionBox(&owner, QString::fromUtf8("백업된 내용을 보시겠습니까?")));
    // Sorting removes the platform's button order before the texts, mnemonics included, are
    // compared.
    boxButtons.sort();
    QCOMPARE(boxButtons, QStringList({QString::fromUtf8("아니요(&N)"), QString::fromUtf8("예(&Y)")}));

    QStringList chooserTexts;
    QTimer::singleShot(0, &owner, [&] {
      QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr);
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      // The chooser's push-button and label texts are gathered before rejecting it. Only
      // membership is checked, so extra widgets do not matter.
      for (QPushButton* button : dialog->findChildren<QPushButton*>()) chooserTexts << button->text();
      for (QLabel* label : dialog->findChildren<QLabel*>()) chooserTexts << label->text();
      dialog->reject();
    });
    CPathDialog chooser;
    chooser.BrowseForFolder(QStringLiteral("x"), QDir::homePath(), &owner);
    // QVERIFY2 reports the missing Korean text by name.
    for (const char* korean : {"선택(&C)", "취소", "다음에서 찾기:", "디렉터리:", "파일 형식:"})
      QVERIFY2(chooserTexts.contains(QString::fromUtf8(korean)), korean);
  }

  void FolderChooserCancelled() {
    QWidget owner;
    CPathDialog chooser;
    QTimer::singleShot(0, &owner, [] {
      QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr);
      // Rejecting the chooser is all the step does; BrowseForFolder must then report NotChosen.
      qobject_cast<QFileDialog*>(QApplication::activeModalWidget())->reject();
    });
    QCOMPARE(chooser.BrowseForFolder(QStringLiteral("x"), QDir::homePath(), &owner),
             CPathDialog::BrowseResult::NotChosen);
  }
};

// Constructing this static object adds the class to GuiTests(), whose factories the test main runs
// in turn.
static RegisterGuiTest<DialogsTest> registration;

}  // namespace plimo::test

#include "dialogs_test.moc"
