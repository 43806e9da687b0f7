#include "ui/helpers/toolkit_startup.h"

#include <array>
#include <fstream>
#include <iterator>
#include <string_view>

#include "runtime/core/file_names.h"
#include "runtime/lang/memvar_file.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/helpers/toolkit_color.h"

namespace hal::ui {

namespace {

struct ColourDefault {
  std::string_view name;
  const char* colour;  // colour display
  const char* mono;    // monochrome display
};

// The four colour strings; C_FRAME, C_SHADATT, C_SHADPOS and C_XPLODE are
// set separately because they are not colour strings.
constexpr ColourDefault kColourDefaults[] = {
    {kNormalColor, "GR+/B,N/BG,,,W/N", "w/n,n/w,,,+w/n"},
    {kNormalMenuColor, "W/B,N/BG,,,W/N", "w/n,n/w,,,n/w"},
    {kPopupColor, "W+/R,N/W,,,BG+/N", "n/w,+w/n,,,w/n"},
    {kPopupMenuColor, "W+/R,N/W,,,BG+/N", "n/w,w/n"},
};

constexpr std::array<std::string_view, 8> kSchemeVariables = {kNormalColor,    kNormalMenuColor, kPopupColor,
                                                              kPopupMenuColor, kFrameCharacters, kShadowAttribute,
                                                              kShadowPosition, kExplodingWindows};

// The single-line frame with a blank fill, in CP437.
std::string SingleLineFrame() { return std::string("\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 "); }

bool IsSchemeVariable(std::string_view name) {
  for (std::string_view v : kSchemeVariables) {
    if (name == v) return true;
  }
  return false;
}

// Loads the scheme variables that COLORS.MEM holds. The file comes from
// wherever the user got it; only the eight scheme variables are taken, so it
// cannot set printer ports, directories or queries behind the user's back.
void LoadSchemeFile(Runtime& rt, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (MemvarEntry& entry : DecodeMemvars(bytes)) {
    std::string name = MemvarStore::Normalize(entry.name);
    if (IsSchemeVariable(name)) rt.memvars().Assign(name, std::move(entry.value));
  }
}

}  // namespace

std::string StartToolkit(Runtime& rt) {
  MemvarStore& memvars = rt.memvars();
  const Value* started = memvars.Find("_SUPERFUNC");
  if (started != nullptr && started->type() == Type::kCharacter) return "";

  for (std::string_view name : kSchemeVariables) memvars.DeclarePublic(name);

  bool colour = rt.console().IsColor();
  if (const Value* forced = memvars.Find("_SUPISCOLOR"); forced != nullptr && forced->is_logical()) {
    colour = forced->logical();
  }
  std::string scheme = colour ? FindFileAnyCase("COLORS.MEM") : "";
  if (!scheme.empty()) {
    LoadSchemeFile(rt, scheme);
    if (!memvars.Find(kFrameCharacters)->is_text()) memvars.Assign(kFrameCharacters, Value::Chars(SingleLineFrame()));
    if (!memvars.Find(kShadowAttribute)->is_number()) memvars.Assign(kShadowAttribute, Value::Number(7));
    if (!memvars.Find(kShadowPosition)->is_number()) memvars.Assign(kShadowPosition, Value::Number(1));
  } else {
    for (const ColourDefault& d : kColourDefaults) memvars.Assign(d.name, Value::Chars(colour ? d.colour : d.mono));
    memvars.Assign(kFrameCharacters, Value::Chars(SingleLineFrame()));
    memvars.Assign(kShadowAttribute, Value::Number(colour ? 7 : 8));
    memvars.Assign(kShadowPosition, Value::Number(1));
    memvars.Assign(kExplodingWindows, Value::Logical(true));
  }

  memvars.DeclarePublic("_SUPERFUNC") = Value::Chars(kToolkitVersion);
  memvars.DeclarePublic("_SUPERPRN") = Value::Chars("LPT1");
  memvars.DeclarePublic("QUERY_EXP") = Value::Chars("");
  return "";
}

}  // namespace hal::ui
