// What windres stored in plimo-backup-gui.exe, read back by the system: the Korean texts as their
// characters, the main dialog's controls in place, the pictures at their sizes.
#include <gtest/gtest.h>

// The common controls' header stands on the types that windows.h declares.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include "app/resource_ids.hpp"
#include "program_resources.hpp"

namespace plimo::test {
namespace {

// Collects each child's text in the order the system links the children.
std::vector<std::wstring> ChildTexts(HWND dialog) {
  std::vector<std::wstring> texts;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    texts.push_back(WindowText(child));
  return texts;
}

class WindowResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registers the common control classes, among them the progress bar the main dialog uses; an
    // unregistered class would stop the dialog from being created.
    InitCommonControls();
    ASSERT_TRUE(resources.Loaded()) << "plimo-backup-gui.exe could not be opened as a resource file";
  }
  // Each test opens and frees its own copy of the program's resources.
  ProgramResources resources;
};

TEST_F(WindowResources, HoldTheKoreanStringsAsTheirCharacters) {
  EXPECT_EQ(resources.String(resource::kApplicationTitle), L"Plimo 블로그 백업 프로그램");
  EXPECT_EQ(resources.String(resource::kAboutMenuText), L"PlimoBackup 정보(&A)...");
}

TEST_F(WindowResources, HoldTheVersion) {
  const std::wstring path = WinePath(PLIMO_GUI_PROGRAM);
  // A size of 0 means no version resource could be read, which the empty check catches.
  std::vector<BYTE> version(GetFileVersionInfoSizeW(path.c_str(), nullptr));
  ASSERT_FALSE(version.empty());
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(version.size()), version.data()));
  const auto value = [&](const wchar_t* name) {
    wchar_t* text = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\041204B0\\") + name;
    if (!VerQueryValueW(version.data(), key.c_str(), reinterpret_cast<void**>(&text), &length))
      return std::wstring();
    // The value is NUL-terminated, so length is not used.
    return std::wstring(text);
  };
  EXPECT_EQ(value(L"ProductName"), L"Plimo 블로그 백업 프로그램");
  EXPECT_EQ(value(L"ProductVersion"), L"0.26");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(version.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 26u);  // 0.26
  EXPECT_EQ(fixed->dwFileVersionLS, 33u) << "the build number the update check compares";
}

TEST_F(WindowResources, HoldTheSmallDialogsWithTheirKoreanTexts) {
  // children lists each child's text in creation order, with an empty string for a control without
  // text.
  struct Expected {
    int dialog;
    std::wstring caption;
    std::vector<std::wstring> children;
  };
  const Expected dialogs[] = {
      {resource::kAboutDialog,
       L"Plimo 블로그 백업 프로그램",
       {L"축하합니다!!!!!", L"당신은  이 프로그램의 정보를 보는 몇 안되는 사람입니다!!", L""}},
      {resource::kNameDialog,
       L"이름 입력",
       {L"", L"이름 : ", L"국외 거주자를 선택하셨습니다. 국외 거주자의 경우 ",
        L"Plimo의 정책상 [이름]정보가 필요합니다.", L"아래에 이름을 입력하신 후 [확인]버튼을 클릭하세요.",
        L"확인", L"취소"}},
  };
  // Each dialog is created hidden, compared, then destroyed before the next one.
  for (const Expected& expected : dialogs) {
    HWND dialog = resources.CreateDialogOf(expected.dialog);
    ASSERT_NE(dialog, nullptr) << expected.dialog;
    EXPECT_EQ(WindowText(dialog), expected.caption) << expected.dialog;
    EXPECT_EQ(ChildTexts(dialog), expected.children) << expected.dialog;
    DestroyWindow(dialog);
  }
}

TEST_F(WindowResources, PlaceEveryControlOfTheMainDialog) {
  struct Control {
    int id;
    std::wstring className;
    std::wstring text;
    DWORD style;  // bits that must be set
    RECT units;   // left, top, width, height in dialog units
  };
  // WS_VISIBLE appears in a control's expected style only when the template shows it. Because the
  // comparison also masks in WS_VISIBLE and WS_BORDER, a hidden control that turns visible fails,
  // and so does any control with a border.
  const DWORD shown = WS_CHILD | WS_VISIBLE;
  const DWORD hidden = WS_CHILD;
  const Control controls[] = {
      {control::kBlogId, L"Edit", L"", shown | ES_AUTOHSCROLL, {48, 37, 30, 12}},
      {control::kPassword, L"Edit", L"", shown | ES_PASSWORD | ES_AUTOHSCROLL, {145, 37, 45, 12}},
      {control::kStartBackup, L"Button", L"백업하기", shown | BS_OWNERDRAW, {92, 89, 35, 9}},
      {control::kDevBlog, L"Button", L"개발자 블로그", shown | BS_OWNERDRAW, {136, 89, 45, 9}},
      {control::kFileProgress, L"msctls_progress32", L"", hidden | PBS_SMOOTH, {11, 79, 141, 6}},
      {control::kFilePercent, L"Static", L"100%", hidden | SS_RIGHT, {153, 77, 21, 8}},
      {control::kStatusLine, L"Edit", L"", shown | ES_AUTOHSCROLL | ES_READONLY, {11, 58, 160, 12}},
      {control::kMinimize, L"Button", L"MIN", shown | BS_OWNERDRAW, {179, 4, 11, 7}},
      {control::kClose, L"Button", L"CLOSE", shown | BS_OWNERDRAW, {188, 4, 9, 7}},
      {control::kTotalProgress, L"msctls_progress32", L"", shown | PBS_SMOOTH, {11, 71, 141, 6}},
      {control::kTotalPercent, L"Static", L"0%", shown | SS_RIGHT, {153, 69, 21, 8}},
      {control::kOverseas, L"Button", L"국외 거주자", shown | BS_AUTOCHECKBOX, {19, 92, 58, 10}},
  };
  HWND dialog = resources.CreateDialogOf(resource::kMainDialog);
  ASSERT_NE(dialog, nullptr);
  const DWORD dialogStyle = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE));
  // Of these four bits only WS_POPUP and WS_SYSMENU may be set, so the dialog has neither a
  // caption nor a border.
  EXPECT_EQ(dialogStyle & (WS_POPUP | WS_SYSMENU | WS_CAPTION | WS_BORDER), WS_POPUP | WS_SYSMENU);
  EXPECT_TRUE(GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_APPWINDOW);
  // The client area in dialog units, converted to pixels with the dialog's own font to compare
  // with the real client rectangle.
  RECT client{0, 0, 203, 121};
  MapDialogRect(dialog, &client);
  RECT clientArea{};
  GetClientRect(dialog, &clientArea);
  EXPECT_EQ(clientArea.right, client.right);
  EXPECT_EQ(clientArea.bottom, client.bottom);

  int order = 0;
  // order counts children. The first extra child stops the test, and the check after the loop
  // catches too few.
  for (HWND item = GetWindow(dialog, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT), ++order) {
    ASSERT_LT(order, static_cast<int>(std::size(controls))) << "more controls than the template has";
    const Control& expected = controls[order];
    EXPECT_EQ(GetDlgCtrlID(item), expected.id) << "control " << order << " out of the template's order";
    EXPECT_EQ(ClassOf(item), expected.className) << expected.id;
    EXPECT_EQ(WindowText(item), expected.text) << expected.id;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(item, GWL_STYLE));
    EXPECT_EQ(style & (expected.style | WS_BORDER | WS_VISIBLE), expected.style) << expected.id;
    // The system converts a control's place and size each on its own, as MapDialogRect does with
    // the four numbers.
    RECT place = expected.units;
    MapDialogRect(dialog, &place);
    // The units hold a width and height, so the converted size is added to the converted origin to
    // give the far edges.
    place.right += place.left;
    place.bottom += place.top;
    RECT actual{};
    GetWindowRect(item, &actual);
    // GetWindowRect reports screen coordinates; mapping both corners into the dialog gives client
    // coordinates, as the template uses.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, place.left) << expected.id;
    EXPECT_EQ(actual.top, place.top) << expected.id;
    EXPECT_EQ(actual.right, place.right) << expected.id;
    EXPECT_EQ(actual.bottom, place.bottom) << expected.id;
  }
  EXPECT_EQ(order, static_cast<int>(std::size(controls)));
  DestroyWindow(dialog);
}

TEST_F(WindowResources, HoldThePicturesAtTheirSizes) {
  struct Expected {
    int id;
    int width;
    int height;
  };
  const Expected bitmaps[] = {
      {resource::kSkinActive, 352, 208},   {resource::kSkinInactive, 352, 208},
      {resource::kBackupActive, 210, 26},  {resource::kBackupInactive, 210, 26},
      {resource::kDevBlogActive, 273, 26}, {resource::kDevBlogInactive, 273, 26},
      {resource::kMinimizeActive, 45, 15}, {resource::kMinimizeInactive, 45, 15},
      {resource::kCloseActive, 45, 15},    {resource::kCloseInactive, 45, 15},
  };
  for (const Expected& expected : bitmaps) {
    int bitsPerPixel = 0;
    const Picture picture = resources.Bitmap(expected.id, &bitsPerPixel);
    EXPECT_EQ(picture.width, expected.width) << expected.id;
    EXPECT_EQ(picture.height, expected.height) << expected.id;
    // All ten bitmaps must be stored at 24 bits per pixel.
    EXPECT_EQ(bitsPerPixel, 24) << expected.id;
  }
  // The skin's corners are the pixels that the window's shape cuts away.
  const Picture skin = resources.Bitmap(resource::kSkinActive);
  ASSERT_EQ(skin.width, 352);
  // Three pixels in each corner of the 352 by 208 skin, whose last column is 351 and last row 207.
  for (const POINT corner :
       {POINT{0, 0}, POINT{1, 0}, POINT{0, 1}, POINT{350, 0}, POINT{351, 0}, POINT{351, 1}, POINT{0, 206},
        POINT{0, 207}, POINT{1, 207}, POINT{350, 207}, POINT{351, 207}, POINT{351, 206}})
    EXPECT_EQ(skin.At(corner.x, corner.y), 0xff00ffu) << corner.x << "," << corner.y;

  // The icon must load at each of the three sizes.
  for (const int size : {16, 32, 48}) EXPECT_TRUE(resources.HasIcon(resource::kIcon, size)) << size;
}

}  // namespace
}  // namespace plimo::test
