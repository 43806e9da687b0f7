// The toolkit's colour variables (C_POPCOL, C_POPMENU, ...): their names,
// and their values as the windows take them: a text, or nothing when the
// variable is missing or not a text (the window then keeps the current
// colour setting).
#ifndef HALDOR_UI_HELPERS_TOOLKIT_COLOR_H_
#define HALDOR_UI_HELPERS_TOOLKIT_COLOR_H_

#include <optional>
#include <string>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// The names of the colour variables StartToolkit() makes public and fills
// (and takes from COLORS.MEM). Users' expression texts and their COLORS.MEM
// name them too, so the names never change; the program's code names them
// through these.
//
// The colour setting of the main screen: what is said and got outside the
// windows.
inline constexpr std::string_view kNormalColor = "C_NORMCOL";
// The colour setting of the light-bar menus on the main screen.
inline constexpr std::string_view kNormalMenuColor = "C_NORMMENU";
// The colour setting of the popup windows: their frame, their texts and the
// fields read in them.
inline constexpr std::string_view kPopupColor = "C_POPCOL";
// The colour setting of the light-bar menus in popup windows.
inline constexpr std::string_view kPopupMenuColor = "C_POPMENU";
// The frame string windows are framed and filled with (ui/video/frame_string.h).
inline constexpr std::string_view kFrameCharacters = "C_FRAME";
// The attribute of a window's shadow (a number).
inline constexpr std::string_view kShadowAttribute = "C_SHADATT";
// The corner a window's shadow falls toward, as on a numeric keypad (1, 3,
// 7, 9; any other number: no shadow).
inline constexpr std::string_view kShadowPosition = "C_SHADPOS";
// .T. when windows open growing out of their centre (the exploding box).
inline constexpr std::string_view kExplodingWindows = "C_XPLODE";

// The value of the visible variable `name` when it is a text.
std::optional<std::string> ToolkitColor(Runtime& rt, std::string_view name);

}  // namespace hal::ui

#endif  // HALDOR_UI_HELPERS_TOOLKIT_COLOR_H_
