#include "app/windows/backup_dlg.hpp"

#include <commctrl.h>
#include <windowsx.h>

#include <cstdlib>

#include "app/windows/about_dlg.hpp"
#include "app/windows/field_text.hpp"
#include "app/windows/message_boxes.hpp"
#include "app/resource_ids.hpp"
#include "app/window_texts.hpp"
#include "job/start_backup.hpp"
#include "net/service.hpp"
#include "net/update_check.hpp"
#include "platform/browser.hpp"
#include "platform/codepage.hpp"

namespace plimo {
namespace {

constexpr UINT kFocusDelayMs = 100;
// After a close during a run, the process ends this long afterwards even if the run never gets to
// its stop.
constexpr UINT kStopBoundMs = 5000;

constexpr UINT kAboutCommand = 16;
// Posted on activation, so the strips and the skin follow once the system has done its part.
// Both go by the foreground window: the activation state that a message carries can lag behind it
// when another program takes the front, and the buttons would then stay coloured on a grey skin.
constexpr UINT kActivationChanged = WM_APP + 2;

void ResizeKeepingPlace(HWND control, int width, int height) {
  SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

}  // namespace

CBackupDlg::~CBackupDlg() {
  // The window's calls are no longer carried, so no thread waits on a box that will never show;
  // a run still going stops at its next check, and m_run waits for it as it goes.
  m_bridge.Close();
  m_run.RequestStop();
  if (m_updateCheck.joinable()) m_updateCheck.join();
  if (m_hIcon) DestroyIcon(m_hIcon);
  if (m_hSmallIcon) DestroyIcon(m_hSmallIcon);
}

bool CBackupDlg::UpdateCheckRunning() const {
  return m_updateCheck.joinable() && !m_updateCheckDone;
}

void CBackupDlg::DoModal() {
  m_hWnd = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource::kMainDialog), nullptr,
                              DialogProc, reinterpret_cast<LPARAM>(this));
  if (!m_hWnd) return;
  MSG message;
  while (!m_bEnded && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (PreTranslateMessage(message)) continue;
    if (IsDialogMessageW(m_hWnd, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool CBackupDlg::PreTranslateMessage(const MSG& message) const {
  // Return neither closes the window nor presses a button.
  return message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
         (message.hwnd == m_hWnd || IsChild(m_hWnd, message.hwnd));
}

INT_PTR CALLBACK CBackupDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* self = reinterpret_cast<CBackupDlg*>(lParam);
    self->m_hWnd = dialog;
    self->OnInitDialog();
    return TRUE;
  }
  auto* self = reinterpret_cast<CBackupDlg*>(GetWindowLongPtrW(dialog, DWLP_USER));
  return self ? self->OnMessage(message, wParam, lParam) : FALSE;
}

INT_PTR CBackupDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      if ((wParam & 0xfff0) != kAboutCommand) return FALSE;
      CAboutDlg().DoModal(m_hWnd);
      return TRUE;
    case WM_PAINT:
      OnPaint();
      return TRUE;
    case WM_QUERYDRAGICON:
      return reinterpret_cast<INT_PTR>(m_hIcon);
    case WM_TIMER:
      OnTimer(wParam);
      return FALSE;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      CloseOrStop();
      return TRUE;
    case WM_CTLCOLORSTATIC: {
      // The status line, the labels and the check box show the skin through their background.
      const auto dc = reinterpret_cast<HDC>(wParam);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(0, 0, 0));
      return reinterpret_cast<INT_PTR>(GetStockObject(HOLLOW_BRUSH));
    }
    case WM_LBUTTONDOWN:
      OnLeftButtonDown(lParam);
      return FALSE;
    case WM_ACTIVATE:
      PostMessageW(m_hWnd, kActivationChanged, 0, 0);
      return FALSE;
    case kActivationChanged:
      LoadButtonStrips(GetForegroundWindow() == m_hWnd ? Activation::Active : Activation::Inactive);
      RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      return TRUE;
    case WM_DRAWITEM:
      return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WindowThreadBridge::kRunPendingCalls:
      m_bridge.RunPending();
      return TRUE;
    case WM_DESTROY:
      m_bridge.Close();
      return FALSE;
  }
  return FALSE;
}

void CBackupDlg::OnInitDialog() {
  m_bridge.Attach(m_hWnd);
  ShowStatus(WideOf(Cp949(kIdleStatusText)));

  SetWindowLongPtrW(m_hWnd, GWL_STYLE, GetWindowLongPtrW(m_hWnd, GWL_STYLE) | WS_SYSMENU);
  if (const std::wstring about = ResourceString(resource::kAboutMenuText); !about.empty()) {
    HMENU menu = GetSystemMenu(m_hWnd, FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kAboutCommand, about.c_str());
  }

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  m_hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(resource::kIcon), IMAGE_ICON,
                                          GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  m_hSmallIcon =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(resource::kIcon), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon));

  SendDlgItemMessageW(m_hWnd, control::kFileProgress, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  SendDlgItemMessageW(m_hWnd, control::kFileProgress, PBM_SETPOS, 100, 0);
  // Narrowed to fit the field frames painted in the skin.
  ResizeKeepingPlace(Item(control::kBlogId), 71, 15);
  ResizeKeepingPlace(Item(control::kPassword), 71, 13);

  SetUpHoverButtons();
  SetUpSkin();
  SetWindowTextW(m_hWnd, Wide(window_text::kProgramTitle).c_str());
  SetTimer(m_hWnd, kFocusTimer, kFocusDelayMs, nullptr);
  StartUpdateCheck();
}

void CBackupDlg::SetUpHoverButtons() {
  m_hoverButtons = {
      {{&m_btnStartBackup, control::kStartBackup, resource::kBackupActive, resource::kBackupInactive},
       {&m_btnDevBlog, control::kDevBlog, resource::kDevBlogActive, resource::kDevBlogInactive},
       {&m_btnMinimize, control::kMinimize, resource::kMinimizeActive, resource::kMinimizeInactive},
       {&m_btnClose, control::kClose, resource::kCloseActive, resource::kCloseInactive}}};
  for (const HoverButtonStrips& entry : m_hoverButtons) entry.button->Attach(Item(entry.control));
  LoadButtonStrips(Activation::Active);
  const auto active = CHoverButton::ToolTipState::Active;
  m_btnStartBackup.SetToolTipText(Wide(window_text::kBackupTooltip), active);
  m_btnDevBlog.SetToolTipText(L"개발자블로그로 이동합니다.", active);
  m_btnMinimize.SetToolTipText(L"창을 최소화합니다.", active);
  m_btnClose.SetToolTipText(L"프로그램을 종료합니다.", active);
}

void CBackupDlg::SetUpSkin() {
  // A missing skin is said once; the window then shows the system's background whenever it is due.
  if (!m_skin.LoadActive()) ShowWarningBox(m_hWnd, L"이미지파일을 로드할 수 없습니다.");
  if (!m_skin.LoadInactive()) ShowWarningBox(m_hWnd, L"이미지파일을 로드할 수 없습니다.");
  SetWindowPos(m_hWnd, HWND_TOP, 0, 0, kWindowWidth, kWindowHeight, SWP_NOMOVE);
  // The window owns the region from here on.
  SetWindowRgn(m_hWnd, CreateWindowShape(), TRUE);
}

void CBackupDlg::LoadButtonStrips(Activation activation) {
  for (const HoverButtonStrips& entry : m_hoverButtons)
    entry.button->LoadStrip(activation == Activation::Active ? entry.activeStrip : entry.inactiveStrip);
}

void CBackupDlg::StartUpdateCheck() {
  m_updateCheck = std::thread([this] {
    if (const std::optional<Text> link = CheckForUpdate(m_session)) {
      if (AskYesNo(Cp949("이 프로그램의 새 버전이 검색되었습니다. 지금 확인하시겠습니까?")))
        OpenInBrowser(Cp949ToUtf8Lossy(*link));
    }
    m_updateCheckDone = true;
  });
}

void CBackupDlg::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  if (IsIconic(m_hWnd)) {
    SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(m_hWnd, &client);
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
  } else {
    m_skin.Paint(m_hWnd, dc);
  }
  EndPaint(m_hWnd, &paint);
}

void CBackupDlg::OnTimer(UINT_PTR timer) {
  switch (timer) {
    case kFocusTimer:
      KillTimer(m_hWnd, timer);
      SetFocus(Item(control::kBlogId));
      break;
    case kCloseAfterStopTimer:
      KillTimer(m_hWnd, timer);
      CloseOrStop();
      break;
    case kEndProcessTimer:
      std::_Exit(0);
  }
}

void CBackupDlg::OnCommand(int control, int notification) {
  if (control == control::kStatusLine && notification == EN_KILLFOCUS) {
    RepaintTransparent(control::kStatusLine);
    return;
  }
  if (notification != BN_CLICKED) return;
  switch (control) {
    case control::kStartBackup:
      OnStartBackup();
      break;
    case control::kDevBlog:
      // Not said when it fails: the page is only a courtesy.
      OpenInBrowser(DEV_BLOG_URL);
      break;
    case control::kMinimize:
      ShowWindow(m_hWnd, SW_MINIMIZE);
      break;
    case IDOK:      // the close button
    case IDCANCEL:  // Escape
      CloseOrStop();
      break;
  }
}

bool CBackupDlg::OnDrawItem(const DRAWITEMSTRUCT& item) {
  for (const HoverButtonStrips& entry : m_hoverButtons) {
    if (static_cast<int>(item.CtlID) != entry.control) continue;
    entry.button->DrawItem(item);
    return true;
  }
  return false;
}

void CBackupDlg::OnLeftButtonDown(LPARAM position) {
  // The top band of the skin drags the window, as a caption bar would.
  if (GET_Y_LPARAM(position) >= kDragBandHeight) return;
  POINT screen{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  ClientToScreen(m_hWnd, &screen);
  PostMessageW(m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

bool CBackupDlg::RunUnderWay() const {
  return m_bRunUnderWay || m_run.UnderWay();
}

bool CBackupDlg::AskToStop() {
  return AskQuestionBox(m_hWnd, Wide(window_text::kStopQuestion));
}

void CBackupDlg::StopRun() {
  // The run stops after the page it is writing; if it cannot get there in time, the timer ends
  // the process, even while the run is blocked in a fetch.
  m_run.RequestStop();
  ShowWindow(m_hWnd, SW_HIDE);
  SetTimer(m_hWnd, kEndProcessTimer, kStopBoundMs, nullptr);
}

void CBackupDlg::CloseOrStop() {
  if (RunUnderWay()) {
    if (!AskToStop()) return;
    // The run may have ended while the question stood; the window then simply closes.
    if (RunUnderWay()) {
      StopRun();
      return;
    }
  }
  UpdateData();
  m_bEnded = true;
  DestroyWindow(m_hWnd);
}

void CBackupDlg::UpdateData() {
  m_request.blogId = TextOfControl(Item(control::kBlogId));
  m_request.password = TextOfControl(Item(control::kPassword));
  m_request.overseas = IsDlgButtonChecked(m_hWnd, control::kOverseas) == BST_CHECKED;
}

void CBackupDlg::OnStartBackup() {
  if (RunUnderWay()) {
    if (AskToStop() && RunUnderWay()) StopRun();
    return;
  }
  UpdateData();
  if (plimo::OnStartBackup(m_request, m_session, *this, m_run) == StartResult::Started) m_bRunUnderWay = true;
}

// A text wider than the line loses its middle, never a part of a character: the start says what
// happens and the end names the file or the folder.
void CBackupDlg::ShowStatus(const std::wstring& text) {
  HWND line = Item(control::kStatusLine);
  RECT client;
  GetClientRect(line, &client);
  const DWORD margins = static_cast<DWORD>(SendMessageW(line, EM_GETMARGINS, 0, 0));
  const int room = client.right - client.left - LOWORD(margins) - HIWORD(margins);
  HDC dc = GetDC(line);
  const HGDIOBJ previousFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(line, WM_GETFONT, 0, 0)));
  const auto fits = [&](const std::wstring& candidate) {
    SIZE size{};
    GetTextExtentPoint32W(dc, candidate.c_str(), static_cast<int>(candidate.size()), &size);
    return size.cx <= room;
  };
  std::wstring shown = text;
  const std::wstring ellipsis = L"\x2026";
  for (size_t kept = text.size(); !fits(shown) && kept > 0; --kept) {
    size_t head = kept / 2;
    size_t tail = kept - head;
    // Neither half may end or start between the two halves of a surrogate pair.
    if (head > 0 && IS_HIGH_SURROGATE(text[head - 1])) --head;
    if (tail > 0 && IS_LOW_SURROGATE(text[text.size() - tail])) --tail;
    shown = text.substr(0, head) + ellipsis + text.substr(text.size() - tail);
  }
  SelectObject(dc, previousFont);
  ReleaseDC(line, dc);
  SetWindowTextW(line, shown.c_str());
  RepaintTransparent(control::kStatusLine);
}

void CBackupDlg::RepaintTransparent(int control) {
  HWND window = Item(control);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RECT place;
  GetWindowRect(window, &place);
  MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
  InvalidateRect(m_hWnd, &place, TRUE);
}

}  // namespace plimo
