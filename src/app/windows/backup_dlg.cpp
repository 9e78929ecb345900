/*
 * The Win32 side of the main window: it creates the dialog from its resource template, runs its
 * own message loop until End sets ended_, and turns messages into calls on window_, the shared
 * BackupWindow. The object's pointer rides in on WM_INITDIALOG and is kept in DWLP_USER. Messages
 * that come before then find no object and get default handling. Small tables map the shared
 * logic's timers and buttons to Win32 IDs. The thread bridge is attached first in OnInitDialog,
 * runs its pending calls when its message arrives, and is closed on WM_DESTROY.
 */
#include "app/windows/backup_dlg.hpp"

#include <commctrl.h>
#include <windowsx.h>

#include "app/resource_ids.hpp"
#include "app/windows/about_dlg.hpp"
#include "app/windows/field_text.hpp"
#include "app/windows/message_boxes.hpp"

namespace plimo {
namespace {

struct TimerNumber {
  WindowTimer timer;
  UINT_PTR id;
};

// OnTimer looks up by ID, so a timer ID missing here is ignored.
constexpr TimerNumber kTimerNumbers[] = {
    {WindowTimer::Focus, 100},
    {WindowTimer::CloseAfterStop, 101},
    {WindowTimer::EndProcess, 108},
};

// The four low bits are clear, as WM_SYSCOMMAND's handling below masks them off with 0xfff0.
constexpr UINT kAboutCommand = 16;
// Posted on activation, so the strips and the skin follow once the system has done its part.
// Both go by the foreground window: the activation state that a message carries can lag behind it
// when another program takes the front, and the buttons would then stay coloured on a grey skin.
constexpr UINT kActivationChanged = WM_APP + 2;

struct ButtonControl {
  WindowButton button;
  int control;
};

// Looked up by value, so the order here does not matter; Button indexes hoverButtons_ by the enum
// itself.
constexpr ButtonControl kButtonControls[] = {
    {WindowButton::Backup, control::kStartBackup},
    {WindowButton::DevBlog, control::kDevBlog},
    {WindowButton::Minimize, control::kMinimize},
    {WindowButton::Close, control::kClose},
};

void ResizeKeepingPlace(HWND control, int width, int height) {
  SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

}  // namespace

// bridge_ is declared before window_, so it is built before window_ takes a reference to it.
CBackupDlg::CBackupDlg(BackupWindowOptions options) : window_(*this, bridge_, std::move(options)) {}

// The icons come from LoadImageW without LR_SHARED, so they are the dialog's to destroy.
CBackupDlg::~CBackupDlg() {
  if (icon_) DestroyIcon(icon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
}

// The dialog is modeless with a loop of its own, so Return can be filtered and End can stop the
// loop through ended_.
void CBackupDlg::DoModal() {
  hwnd_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource::kMainDialog), nullptr,
                             DialogProc, reinterpret_cast<LPARAM>(this));
  // When creation fails the call returns at once and nothing is shown.
  if (!hwnd_) return;
  MSG message;
  // The loop also stops on WM_QUIT, or when GetMessageW fails with -1.
  while (!ended_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    // This has to come before IsDialogMessageW, which would otherwise turn Return into a press of
    // the default button.
    if (PreTranslateMessage(message)) continue;
    if (IsDialogMessageW(hwnd_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool CBackupDlg::PreTranslateMessage(const MSG& message) const {
  // Return neither closes the window nor presses a button.
  return message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
         (message.hwnd == hwnd_ || IsChild(hwnd_, message.hwnd));
}

INT_PTR CALLBACK CBackupDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* self = reinterpret_cast<CBackupDlg*>(lParam);
    self->hwnd_ = dialog;
    self->OnInitDialog();
    return TRUE;
  }
  // Before WM_INITDIALOG, DWLP_USER is still 0, so early messages such as WM_SETFONT return FALSE.
  auto* self = reinterpret_cast<CBackupDlg*>(GetWindowLongPtrW(dialog, DWLP_USER));
  return self ? self->OnMessage(message, wParam, lParam) : FALSE;
}

INT_PTR CBackupDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      // Other system commands (move, minimize, close) fall to the default handling.
      if ((wParam & 0xfff0) != kAboutCommand) return FALSE;
      CAboutDlg().DoModal(hwnd_);
      return TRUE;
    case WM_PAINT:
      OnPaint();
      return TRUE;
    case WM_QUERYDRAGICON:
      // The icon shown while the minimized window is dragged.
      return reinterpret_cast<INT_PTR>(icon_);
    case WM_TIMER:
      OnTimer(wParam);
      return FALSE;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      // During a run this goes through the stop question instead of closing straight away.
      window_.CloseOrStop();
      return TRUE;
    case WM_CTLCOLORSTATIC: {
      // The status line, the labels and the check box show the skin through their background.
      const auto dc = reinterpret_cast<HDC>(wParam);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(0, 0, 0));
      // The hollow brush leaves the control's background unpainted, so the skin stays visible
      // behind it.
      return reinterpret_cast<INT_PTR>(GetStockObject(HOLLOW_BRUSH));
    }
    case WM_LBUTTONDOWN:
      OnLeftButtonDown(lParam);
      return FALSE;
    case WM_ACTIVATE:
      // Posted rather than handled here, so the foreground window has settled by the time
      // kActivationChanged is read.
      PostMessageW(hwnd_, kActivationChanged, 0, 0);
      return FALSE;
    case kActivationChanged:
      window_.OnActivation(GetForegroundWindow() == hwnd_ ? Activation::Active : Activation::Inactive);
      // RDW_ALLCHILDREN also repaints the buttons with the strips that OnActivation chose.
      RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      return TRUE;
    case WM_DRAWITEM:
      return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WindowThreadBridge::kRunPendingCalls:
      bridge_.RunPending();
      return TRUE;
    case WM_DESTROY:
      // Calls posted after this point no longer reach the dying window.
      bridge_.Close();
      return FALSE;
  }
  return FALSE;
}

void CBackupDlg::OnInitDialog() {
  // Attached before window_.Open, which comes last, so the bridge has a window from the start.
  bridge_.Attach(hwnd_);

  // The system menu, and the about item in it, needs WS_SYSMENU.
  SetWindowLongPtrW(hwnd_, GWL_STYLE, GetWindowLongPtrW(hwnd_, GWL_STYLE) | WS_SYSMENU);
  // When the resource string is empty, no about item is added.
  if (const std::wstring about = ResourceString(resource::kAboutMenuText); !about.empty()) {
    HMENU menu = GetSystemMenu(hwnd_, FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kAboutCommand, about.c_str());
  }

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  icon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(resource::kIcon), IMAGE_ICON,
                                        GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  smallIcon_ =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(resource::kIcon), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));

  SendDlgItemMessageW(hwnd_, control::kFileProgress, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  // Range 0 to 100, starting full.
  SendDlgItemMessageW(hwnd_, control::kFileProgress, PBM_SETPOS, 100, 0);
  // Narrowed to fit the field frames painted in the skin.
  ResizeKeepingPlace(Item(control::kBlogId), 71, 15);
  ResizeKeepingPlace(Item(control::kPassword), 71, 13);

  // The buttons are attached before the skin and before Open, which sets their strips and
  // tooltips.
  AttachHoverButtons();
  SetUpSkin();
  window_.Open();
}

void CBackupDlg::AttachHoverButtons() {
  for (const ButtonControl& entry : kButtonControls) Button(entry.button).Attach(Item(entry.control));
}

void CBackupDlg::SetUpSkin() {
  // A missing skin is said once; the window then shows the system's background whenever it is due.
  if (!skin_.LoadActive()) ShowWarningBox(hwnd_, L"이미지파일을 로드할 수 없습니다.");
  if (!skin_.LoadInactive()) ShowWarningBox(hwnd_, L"이미지파일을 로드할 수 없습니다.");
  // SWP_NOMOVE keeps the dialog where it was placed and changes only its size.
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, kWindowWidth, kWindowHeight, SWP_NOMOVE);
  // The window owns the region from here on.
  SetWindowRgn(hwnd_, CreateWindowShape(), TRUE);
}

void CBackupDlg::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  // When minimized, the icon is centred: with a 36-wide client and a 32-wide icon, x is
  // (36-32+1)/2 = 2.
  if (IsIconic(hwnd_)) {
    SendMessageW(hwnd_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(hwnd_, &client);
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, icon_);
  } else {
    skin_.Paint(hwnd_, dc);
  }
  EndPaint(hwnd_, &paint);
}

// SetTimer with an ID already running replaces it, so starting a timer again restarts its delay.
void CBackupDlg::StartTimer(WindowTimer timer, std::chrono::milliseconds delay) {
  for (const TimerNumber& entry : kTimerNumbers)
    if (entry.timer == timer) SetTimer(hwnd_, entry.id, static_cast<UINT>(delay.count()), nullptr);
}

void CBackupDlg::OnTimer(UINT_PTR timerId) {
  for (const TimerNumber& entry : kTimerNumbers) {
    if (entry.id != timerId) continue;
    // Each of the window's timers is a single shot.
    KillTimer(hwnd_, timerId);
    window_.OnTimer(entry.timer);
  }
}

void CBackupDlg::OnCommand(int control, int notification) {
  // The status line has no background of its own and is repainted when it loses focus.
  if (control == control::kStatusLine && notification == EN_KILLFOCUS) {
    RepaintTransparent(control::kStatusLine);
    return;
  }
  if (notification != BN_CLICKED) return;
  switch (control) {
    case control::kStartBackup:
      window_.OnBackupPressed();
      break;
    case control::kDevBlog:
      window_.OnDevBlogPressed();
      break;
    case control::kMinimize:
      ShowWindow(hwnd_, SW_MINIMIZE);
      break;
    // The dialog's IDOK and IDCANCEL end the same way as WM_CLOSE.
    case IDOK:      // the close button
    case IDCANCEL:  // Escape
      window_.CloseOrStop();
      break;
  }
}

// True only for the four hover buttons; other owner-drawn items get default handling.
bool CBackupDlg::OnDrawItem(const DRAWITEMSTRUCT& item) {
  for (const ButtonControl& entry : kButtonControls) {
    if (static_cast<int>(item.CtlID) != entry.control) continue;
    Button(entry.button).DrawItem(item);
    return true;
  }
  return false;
}

void CBackupDlg::OnLeftButtonDown(LPARAM position) {
  // The top band of the skin drags the window, as a caption bar would.
  if (GET_Y_LPARAM(position) >= kDragBandHeight) return;
  POINT screen{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  ClientToScreen(hwnd_, &screen);
  // A caption press at screen coordinates starts the system's own move of the window.
  PostMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

void CBackupDlg::RepaintTransparent(int control) {
  HWND window = Item(control);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RECT place;
  GetWindowRect(window, &place);
  // The two corners are mapped from screen coordinates into the dialog's client area.
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&place), 2);
  InvalidateRect(hwnd_, &place, TRUE);
}

}  // namespace plimo
