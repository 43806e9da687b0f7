// The splash window shown once at start-up, until the user presses a key.
#ifndef HALDOR_APP_SPLASH_SCREEN_H_
#define HALDOR_APP_SPLASH_SCREEN_H_

namespace hal {

class Runtime;

// Rows 0-23 filled with the light shade in "bg/n"; an exploding double-line
// window from (7, 10) to (16, 70) in "gr+/n", with shadow, titled "RKS's
// NAME & ADDRESS", holding the welcome lines; "Press ENTER to proceed..." on
// row 24 with ENTER blinking. Waits in an invisible one-character field at
// (24, 78) (its colour black on black) that Enter, Esc or any typed
// character ends; what was typed is not used. Then the window is closed,
// the cursor shown again, the default colour set and the screen cleared.
// The cursor is hidden while the splash shows.
void ShowSplash(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_APP_SPLASH_SCREEN_H_
