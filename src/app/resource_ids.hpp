// The numbers of the window's resources and controls, as res/windows/plimo-backup.rc gives them; the
// Qt window knows its pictures by the same numbers.
#pragma once

namespace plimo::resource {

inline constexpr int kAboutDialog = 100;
inline constexpr int kMainDialog = 102;
inline constexpr int kNameDialog = 103;

inline constexpr int kAboutMenuText = 101;
inline constexpr int kApplicationTitle = 57344;

inline constexpr int kIcon = 130;
inline constexpr int kSkinActive = 131;
inline constexpr int kSkinInactive = 143;
inline constexpr int kBackupActive = 132;
inline constexpr int kBackupInactive = 147;
inline constexpr int kDevBlogActive = 133;
inline constexpr int kDevBlogInactive = 146;
inline constexpr int kMinimizeActive = 134;
inline constexpr int kMinimizeInactive = 145;
inline constexpr int kCloseActive = 135;
inline constexpr int kCloseInactive = 144;

}  // namespace plimo::resource

// The controls of the main dialog; the close button is the dialog's OK (1).
namespace plimo::control {

inline constexpr int kClose = 1;
inline constexpr int kStartBackup = 1000;
inline constexpr int kBlogId = 1001;
inline constexpr int kStatusLine = 1002;
inline constexpr int kDevBlog = 1003;
inline constexpr int kFileProgress = 1004;
inline constexpr int kFilePercent = 1005;
inline constexpr int kTotalProgress = 1006;
inline constexpr int kTotalPercent = 1007;
inline constexpr int kMinimize = 1008;
inline constexpr int kPassword = 1009;
inline constexpr int kOverseas = 1010;

// The name field of the name dialog.
inline constexpr int kName = 1001;

}  // namespace plimo::control
