// Where the record screen puts its labels and values: one line per label
// and per edit-buffer variable, plus the colours of the screen's parts.
#ifndef HALDOR_APP_RECORD_SCREEN_LAYOUT_H_
#define HALDOR_APP_RECORD_SCREEN_LAYOUT_H_

#include <span>

namespace hal {

struct ScreenLabel {
  int row;
  int col;
  const char* text;
};

struct ScreenValue {
  int row;
  int col;
  const char* variable;  // the edit-buffer variable shown there
};

// The labels inside the record box, in drawing order.
std::span<const ScreenLabel> RecordScreenLabels();

// The 26 edit-buffer variables and where each is shown.
std::span<const ScreenValue> RecordScreenValues();

// The screen's colours.
inline constexpr const char* kHeaderColor = "gr+/n";      // row 0: counter and date
inline constexpr const char* kFrameColor = "w/b";         // the record box and its labels
inline constexpr const char* kValueColor = "gr+/b,n/bg";  // the values and the command box
inline constexpr const char* kBannerColor = "R+/N";       // the deletion banner
inline constexpr const char* kBarColor = "W+/R,I";        // the command bar

// The separator rows inside the record box.
inline constexpr int kSeparatorRows[] = {4, 12, 17};

inline constexpr int kCommentsRow = 18;
inline constexpr int kCommentsCol = 20;
inline constexpr const char* kMemoAttached = "Memo Attached";
inline constexpr const char* kMemoDamaged = "Memo Damaged!";
inline constexpr int kBannerRow = 20;
inline constexpr const char* kDeletionBanner = "*** Record Flagged for Deletion ***";
inline constexpr int kCommandBoxTop = 21;
inline constexpr int kCommandBoxBottom = 23;
inline constexpr int kBarRow = 22;
inline constexpr int kBarCol = 2;
inline constexpr int kMessageRow = 24;

}  // namespace hal

#endif  // HALDOR_APP_RECORD_SCREEN_LAYOUT_H_
