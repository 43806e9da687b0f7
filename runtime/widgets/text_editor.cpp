/*
 * Keeps the text as a list of wrapped lines, each marked soft when its paragraph goes on in the
 * next, and edits it by changing a line and wrapping around it again. Run reads a key and Handle
 * offers it to Move, then, if the text is editable, to Edit; a key both refuse goes to the user
 * function, whose answer may replace it. Changes that can upset the wrap go through Reflow, which
 * also carries the cursor along, and Draw scrolls to the cursor and repaints. The list holds at
 * least one line, so row_ has a line to index.
 */
#include "runtime/widgets/text_editor.h"

#include <algorithm>
#include <utility>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"

namespace hal {

namespace {

constexpr size_t kMaxLineWidth = 4096;
constexpr int kTabStop = 4;

}  // namespace

// A window whose right edge lies before its left still gets a wrap width of 1, because WrapPoint
// needs a width above zero to make progress.
TextEditor::TextEditor(Runtime& rt, std::string_view text, int top, int left, int bottom, int right)
    : rt_(rt),
      original_(text),
      top_(top),
      left_(left),
      bottom_(bottom),
      right_(right),
      width_(static_cast<size_t>(std::clamp(right - left + 1, 1, static_cast<int>(kMaxLineWidth)))) {
  Load(original_);
}

void TextEditor::set_line_width(int width) {
  size_t w = width <= 0 ? static_cast<size_t>(std::max(right_ - left_ + 1, 1)) : static_cast<size_t>(width);
  width_ = std::min(w, kMaxLineWidth);
  // The soft breaks that Text() writes are dropped again by Load, so paragraphs come back whole
  // before they are wrapped at the new width.
  Load(changed_ ? Text() : original_);
  row_ = col_ = wanted_col_ = first_row_ = first_col_ = 0;
}

// Returns how many characters of `text` the next line takes: at least 1 for non-empty text and at
// most width_ + 1. With a width of 10, "one two three four" has 'r' at index 10 and its last
// earlier blank at 7, so the cut is 8 and the line is "one two ".
size_t TextEditor::WrapPoint(std::string_view text) const {
  if (text.size() <= width_) return text.size();
  // A blank just past the width stays on the line, so that the next line
  // does not begin with it.
  if (text[width_] == ' ') return width_ + 1;
  size_t blank = text.rfind(' ', width_ - 1);
  if (blank != std::string_view::npos) return blank + 1;
  return width_;  // a word longer than the line is cut
}

void TextEditor::Load(std::string_view text) {
  // Paragraphs first: hard breaks end them (CR LF, and a lone LF or CR as
  // other editors write them); soft breaks are dropped, the wrap is redone.
  std::vector<std::string> paragraphs(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool lf_follows = i + 1 < text.size() && text[i + 1] == '\n';
    // A soft break character without LF after it is ordinary text and falls through to the last
    // branch.
    if (c == kSoftBreak && lf_follows) {
      ++i;
    } else if (c == '\r' && lf_follows) {
      ++i;
      paragraphs.emplace_back();
    } else if (c == '\n' || c == '\r') {
      paragraphs.emplace_back();
    } else {
      paragraphs.back().push_back(c);
    }
  }
  lines_.clear();
  for (std::string& paragraph : paragraphs) {
    std::string_view rest = paragraph;
    // Runs at least once, so an empty paragraph still becomes one empty line, and empty text gives
    // a list of one line.
    while (true) {
      size_t cut = WrapPoint(rest);
      bool last = cut >= rest.size();
      lines_.push_back(Line{std::string(rest.substr(0, cut)), !last});
      if (last) break;
      rest.remove_prefix(cut);
    }
  }
}

std::string TextEditor::Text() const {
  std::string out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    out += lines_[i].text;
    // The last line gets no break; a text that ended in CR LF was loaded with an empty last line,
    // which brings that break back.
    if (i + 1 < lines_.size()) {
      if (lines_[i].soft) {
        out += kSoftBreak;
        out += '\n';
      } else {
        out += "\r\n";
      }
    }
  }
  return out;
}

void TextEditor::Reflow(int row) {
  const int n = static_cast<int>(lines_.size());
  int start = row;
  // A shortened line may let its first word fit on the line before, so the wrap restarts there if
  // both belong to one paragraph.
  if (start > 0 && lines_[start - 1].soft) --start;

  // The cursor as a character offset from the start of line `start`.
  size_t cursor_offset = 0;
  if (row_ >= start) {
    for (int r = start; r < row_ && r < n; ++r) cursor_offset += lines_[r].text.size();
    cursor_offset += static_cast<size_t>(col_);
  }

  std::vector<Line> out;
  std::string pending;  // taken from the old lines, not yet placed
  size_t placed = 0;    // characters placed into `out`
  int next = start;     // the next old line to take
  bool paragraph_end = false;
  std::vector<std::pair<size_t, int>> starts;  // offset where each taken old line began, its index
  size_t seen = 0;
  // Appends the next old line to `pending` and notes at which offset it began, so that the loop
  // below can tell when a new cut meets an old line start.
  auto take = [&] {
    starts.emplace_back(placed + pending.size(), next);
    pending += lines_[next].text;
    paragraph_end = !lines_[next].soft || next + 1 >= n;
    ++next;
  };
  take();
  int stop = next;
  while (true) {
    // Enough text that the cut cannot take all of it unless the paragraph
    // ends there (a blank just past the width stays on the line).
    while (!paragraph_end && pending.size() <= width_ + 1) take();
    const size_t cut = WrapPoint(pending);
    const bool last = paragraph_end && cut >= pending.size();
    out.push_back(Line{pending.substr(0, cut), !last});
    pending.erase(0, cut);
    placed += cut;
    if (last) {
      stop = next;
      break;
    }
    // A line that now ends where an old line (after the changed one) began:
    // from there on the old lines are wrapped as they would be again.
    while (seen < starts.size() && starts[seen].first < placed) ++seen;
    // Lines up to `row` do not count, since the changed text lies there. What is left in `pending`
    // can be dropped: it is a copy of old lines from `stop` on, which stay in the list.
    if (seen < starts.size() && starts[seen].first == placed && starts[seen].second > row) {
      stop = starts[seen].second;
      break;
    }
  }

  const int replaced = stop - start;
  const bool cursor_inside = row_ >= start && row_ < stop;
  lines_.erase(lines_.begin() + start, lines_.begin() + stop);
  lines_.insert(lines_.begin() + start, out.begin(), out.end());
  const int produced = static_cast<int>(out.size());

  if (cursor_inside) {
    // At the end of a soft line the cursor belongs to the start of the next.
    size_t off = cursor_offset;
    int r = 0;
    for (; r < produced; ++r) {
      const size_t len = out[r].text.size();
      // A cursor at offset 10 after "one three " (10 characters, soft) is not placed there but at
      // column 0 of the next line.
      if (off < len || (off == len && !out[r].soft)) break;
      off -= len;
    }
    // If the loop passed every new line, r equals `produced` and the row is the untouched old line
    // that follows them.
    row_ = start + r;
    if (row_ >= static_cast<int>(lines_.size())) row_ = static_cast<int>(lines_.size()) - 1;
    col_ = static_cast<int>(std::min(off, lines_[row_].text.size()));
  } else if (row_ >= stop) {
    // The cursor is below the replaced lines, so only its row number shifts, by the change in the
    // number of lines.
    row_ += produced - replaced;
  }
}

void TextEditor::Draw() {
  const int height = bottom_ - top_ + 1;
  const int width = right_ - left_ + 1;
  const int count = static_cast<int>(lines_.size());
  row_ = std::clamp(row_, 0, count - 1);
  col_ = std::clamp(col_, 0, LineLength(row_));
  // Scrolls only as far as needed to bring the cursor's line back to the nearest edge of the
  // window.
  if (row_ < first_row_) first_row_ = row_;
  if (row_ >= first_row_ + height) first_row_ = row_ - height + 1;
  first_row_ = std::max(first_row_, 0);
  // The window scrolls sideways only for lines wider than itself; a blank
  // kept past the wrap width does not move it.
  if (static_cast<int>(width_) > width) {
    if (col_ < first_col_) first_col_ = col_;
    if (col_ >= first_col_ + width) first_col_ = col_ - width + 1;
  } else {
    first_col_ = 0;
  }

  Console& console = rt_.console();
  ScreenBuffer& screen = console.screen();
  const uint8_t attr = console.colors().standard();
  std::string shown;
  for (int r = 0; r < height; ++r) {
    shown.assign(static_cast<size_t>(width), ' ');
    const int index = first_row_ + r;
    if (index < count) {
      const std::string& text = lines_[index].text;
      for (int c = 0; c < width; ++c) {
        size_t at = static_cast<size_t>(first_col_ + c);
        if (at >= text.size()) break;
        unsigned char ch = static_cast<unsigned char>(text[at]);
        // Control characters show as blanks but still take one cell, so screen columns match text
        // columns.
        shown[c] = ch < 32 ? ' ' : static_cast<char>(ch);
      }
    }
    screen.PutText(top_ + r, left_, shown, attr);
  }
  // A cursor at or past the window's width, as after a kept blank, is shown in the last column.
  screen.SetCursor(top_ + row_ - first_row_, left_ + std::min(col_ - first_col_, width - 1));
}

// Returns true for every movement key, even when the cursor is already at the limit, so these keys
// do not reach the user function.
bool TextEditor::Move(int k) {
  const int height = bottom_ - top_ + 1;
  const int last = static_cast<int>(lines_.size()) - 1;
  auto blank_at = [&](int c) { return lines_[row_].text[c] == ' '; };
  switch (k) {
    case key::kLeft:
      if (col_ > 0) {
        --col_;
      } else if (row_ > 0) {
        --row_;
        col_ = LineLength(row_);
      }
      break;
    case key::kRight:
      if (col_ < LineLength(row_)) {
        ++col_;
      } else if (row_ < last) {
        ++row_;
        col_ = 0;
      }
      break;
    case key::kUp:
    case key::kDown:
      row_ = std::clamp(row_ + (k == key::kUp ? -1 : 1), 0, last);
      // Returning without setting wanted_col_ keeps the goal across short lines: from column 20, a
      // line of 5 characters puts the cursor at 5, and a longer one after it at 20 again.
      col_ = std::min(wanted_col_, LineLength(row_));
      return true;
    case key::kPgUp:
    case key::kPgDn: {
      const int step = k == key::kPgUp ? -height : height;
      row_ = std::clamp(row_ + step, 0, last);
      // The window moves by the same step as the cursor, so the cursor keeps its screen row unless
      // either is stopped. With 25 lines and a height of 10, the top line goes no further than 15.
      first_row_ = std::clamp(first_row_ + step, 0, std::max(0, last + 1 - height));
      col_ = std::min(wanted_col_, LineLength(row_));
      return true;
    }
    case key::kHome: col_ = 0; break;
    case key::kEnd: col_ = LineLength(row_); break;
    case key::kCtrlHome:
    case key::kCtrlPgUp:
      row_ = 0;
      col_ = 0;
      break;
    case key::kCtrlPgDn:
      row_ = last;
      col_ = LineLength(row_);
      break;
    case key::kCtrlLeft:
      // At the start of a line the search goes on from the end of the line above. It then passes
      // blanks and the word before them: in "one two ", column 8 becomes 4.
      if (col_ == 0 && row_ > 0) {
        --row_;
        col_ = LineLength(row_);
      }
      while (col_ > 0 && blank_at(col_ - 1)) --col_;
      while (col_ > 0 && !blank_at(col_ - 1)) --col_;
      break;
    case key::kCtrlRight:
      if (col_ >= LineLength(row_)) {
        if (row_ < last) {
          ++row_;
          col_ = 0;
        }
        break;
      }
      while (col_ < LineLength(row_) && !blank_at(col_)) ++col_;
      while (col_ < LineLength(row_) && blank_at(col_)) ++col_;
      // The end of a soft line is the same place in the text as the start of the next, so the
      // cursor goes there; at a hard break it stops at the line's end.
      if (col_ >= LineLength(row_) && row_ < last && lines_[row_].soft) {
        ++row_;
        col_ = 0;
      }
      break;
    default: return false;
  }
  wanted_col_ = col_;
  return true;
}

void TextEditor::Insert(std::string_view chars) {
  std::string& text = lines_[row_].text;
  if (rt_.switches().insert) {
    text.insert(static_cast<size_t>(col_), chars);
    // The cursor must be past the new characters before Reflow runs, as Reflow turns col_ into the
    // text offset it preserves.
    col_ += static_cast<int>(chars.size());
  } else {
    for (char c : chars) {
      if (col_ < static_cast<int>(text.size())) {
        text[col_] = c;
      } else {
        text.push_back(c);
      }
      ++col_;
    }
  }
  changed_ = true;
  Reflow(row_);
}

void TextEditor::DeleteLine() {
  if (lines_.size() == 1) {
    if (lines_[0].text.empty()) return;
    // The only line is emptied, not removed, to keep the list from becoming empty.
    lines_[0] = Line{};
    col_ = 0;
    changed_ = true;
    return;
  }
  const bool ended_paragraph = !lines_[row_].soft;
  lines_.erase(lines_.begin() + row_);
  // The line above now ends the paragraph; left soft, it would draw the following paragraph into
  // its own at the next wrap.
  if (ended_paragraph && row_ > 0 && lines_[row_ - 1].soft) lines_[row_ - 1].soft = false;
  row_ = std::min(row_, static_cast<int>(lines_.size()) - 1);
  col_ = 0;
  changed_ = true;
  Reflow(row_);
  // Reflow may have moved the cursor into the line above along with the text, at a column other
  // than 0.
  col_ = 0;
}

// Returns false for keys it does not take, which sends them on to the user function. `line` points
// into lines_, so it must not be used after a line is inserted or erased.
bool TextEditor::Edit(int k) {
  Line* line = &lines_[row_];
  const int len = LineLength(row_);
  switch (k) {
    case key::kIns:
      rt_.switches().insert = !rt_.switches().insert;
      rt_.console().ShowInsertState();
      return true;
    case key::kTab: {
      const bool insert = rt_.switches().insert;
      // Insert follows the shared switch, so it is turned on for the blanks and then put back.
      // Column 6 gets 2 blanks, column 8 gets 4.
      rt_.switches().insert = true;
      Insert(std::string(static_cast<size_t>(kTabStop - col_ % kTabStop), ' '));
      rt_.switches().insert = insert;
      break;
    }
    case key::kEnter:
      // In overwrite mode Enter splits nothing; it goes to the start of the next line, adding an
      // empty one at the end of the text.
      if (!rt_.switches().insert) {
        if (row_ + 1 >= static_cast<int>(lines_.size())) {
          lines_.push_back(Line{});
          changed_ = true;
        }
        ++row_;
        col_ = 0;
        break;
      } else {
        const int head = row_;
        // The tail inherits the soft flag, so it stays joined to the rest of its paragraph, while
        // the head now ends in a hard break.
        Line tail{line->text.substr(static_cast<size_t>(col_)), line->soft};
        line->text.resize(static_cast<size_t>(col_));
        line->soft = false;
        lines_.insert(lines_.begin() + head + 1, std::move(tail));
        row_ = head + 1;
        col_ = 0;
        changed_ = true;
        // The tail is wrapped first, while `head` is still a valid index; the second call shifts
        // row_ if the head takes a different number of lines.
        Reflow(row_);
        Reflow(head);
      }
      break;
    case key::kBackspace:
      if (col_ > 0) {
        line->text.erase(static_cast<size_t>(col_ - 1), 1);
        --col_;
        changed_ = true;
        Reflow(row_);
      } else if (row_ > 0) {
        const int prev = row_ - 1;
        Line& before = lines_[prev];
        if (before.soft) {
          // The break is the wrap's: the character before it goes.
          if (!before.text.empty()) before.text.pop_back();
        } else {
          // Removing a hard break joins two paragraphs, so the joined line ends the way the second
          // one did.
          before.text += line->text;
          before.soft = line->soft;
          lines_.erase(lines_.begin() + row_);
        }
        row_ = prev;
        col_ = LineLength(prev);
        changed_ = true;
        Reflow(prev);
      }
      break;
    case key::kDel:
    case key::kCtrlT:
      if (col_ < len) {
        size_t end = static_cast<size_t>(col_) + 1;
        if (k == key::kCtrlT) {
          const std::string& t = line->text;
          // Deletes the rest of the word and the blanks after it: from column 0, "one two" becomes
          // "two". On a blank, only the run of blanks goes.
          end = static_cast<size_t>(col_);
          while (end < t.size() && t[end] != ' ') ++end;
          while (end < t.size() && t[end] == ' ') ++end;
        }
        line->text.erase(static_cast<size_t>(col_), end - static_cast<size_t>(col_));
        changed_ = true;
        Reflow(row_);
      } else if (row_ + 1 < static_cast<int>(lines_.size())) {
        Line& after = lines_[row_ + 1];
        if (line->soft) {
          // A soft break is not a character of the text, so Del takes the first character of the
          // next line instead.
          if (!after.text.empty()) after.text.erase(0, 1);
          changed_ = true;
          Reflow(row_ + 1);
        } else {
          line->text += after.text;
          line->soft = after.soft;
          lines_.erase(lines_.begin() + row_ + 1);
          changed_ = true;
          Reflow(row_);
        }
      }
      break;
    case key::kCtrlY: DeleteLine(); break;
    default:
      if (k >= 32 && k <= 255) {
        Insert(std::string(1, static_cast<char>(k)));
        break;
      }
      return false;
  }
  wanted_col_ = col_;
  return true;
}

bool TextEditor::Handle(int k) {
  // Move comes first and does not depend on editable_, so a read-only text can still be browsed.
  if (Move(k)) return true;
  return editable_ && Edit(k);
}

std::string TextEditor::Run() {
  if (top_ > bottom_ || left_ > right_) return original_;
  Keyboard& keyboard = rt_.console().keyboard();
  if (editable_ && rt_.switches().insert) rt_.console().ShowInsertState();
  Draw();
  if (user_function_) {
    user_function_(rt_, EditorMode::kStart, line(), column());
    Draw();
  }
  bool consult = false;  // the start-up call stands for the first idle moment
  while (!done_) {
    // Asked once after a key, and only when the queue is empty; while queued keys remain,
    // `consult` stays set and the call waits.
    if (user_function_ && consult && keyboard.queued() == 0) {
      consult = false;
      user_function_(rt_, EditorMode::kIdle, line(), column());
      Draw();
    }
    const int k = keyboard.WaitKey();
    consult = true;
    // Ctrl-W and Esc bypass Handle, so the user function hears of them before they end the editor
    // and can hold them back with kEditorIgnore.
    if (k != key::kCtrlW && k != key::kEsc && Handle(k)) {
      Draw();
      continue;
    }
    int act = k;
    if (user_function_) {
      const int answer =
          user_function_(rt_, changed_ ? EditorMode::kKeyChanged : EditorMode::kKeyUnchanged, line(), column());
      if (answer == kEditorIgnore) {
        Draw();
        continue;
      }
      // Any other answer leaves `act` as the key itself, which then either ends the editor or,
      // having been refused by Handle already, does nothing.
      if (answer >= 1 && answer <= 31) act = answer;
    }
    if (act == key::kCtrlW) {
      saved_ = true;
      done_ = true;
    } else if (act == key::kEsc) {
      done_ = true;
    } else if (act != k) {
      Handle(act);
    }
    Draw();
  }
  // Without a change the original is returned, because Text() would write lone LF or CR breaks as
  // CR LF and place soft breaks by this editor's width.
  if (saved_ && changed_) return Text();
  return original_;
}

std::string MemoEdit(Runtime& rt, std::string_view text, int top, int left, int bottom, int right, bool editable,
                     EditorUserFunction user_function, int line_width) {
  TextEditor editor(rt, text, top, left, bottom, right);
  editor.set_editable(editable);
  editor.set_user_function(std::move(user_function));
  // The constructor has already wrapped at the window's width, so only a width of the caller's own
  // needs a second wrap.
  if (line_width > 0) editor.set_line_width(line_width);
  return editor.Run();
}

}  // namespace hal
