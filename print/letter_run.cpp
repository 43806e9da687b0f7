/*
 * Drives a form-letter run: it checks the record condition, asks its questions, then walks the
 * table from the top and composes, optionally reviews, and prints a letter for each matching
 * record. The settings object belongs to the caller and is changed along the way, so names and
 * margins given here are offered again in the next run. Composition evaluates template expressions
 * against the current record, which is why the table is selected first and moved on only after a
 * letter is finished with. Faults are noted during the print job and shown after it has ended.
 */
#include "print/letter_run.h"

#include <algorithm>
#include <string>
#include <vector>

#include "find/condition_fault_message.h"
#include "find/query_condition.h"
#include "print/letter_merge.h"
#include "print/letter_settings.h"
#include "print/print_run.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/lang/memo_wrap.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/keyboard.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "runtime/widgets/text_editor.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/popup_form.h"
#include "ui/dialogs/prompt_menu.h"
#include "ui/dialogs/question_box.h"
#include "ui/dialogs/replace_question.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/input/hot_key_stuffers.h"
#include "ui/windows/popup_window.h"

namespace hal {

namespace {

// The blinking form of the standard colour, for the run's notices.
void SayBlinking(Console& console, int row, int col, std::string_view text) {
  // Bit 7 of a text attribute is the blink bit: colour 0x1F becomes 0x9F.
  console.screen().PutText(row, col, text, static_cast<uint8_t>(console.colors().standard() | 0x80));
}

// A file name in the 12 columns of its entry field.
std::string FitName(std::string name) {
  // Pads only: "A.TXT" gets seven blanks, while a name longer than 12 characters is kept whole
  // instead of being cut.
  name.resize(std::max<size_t>(name.size(), 12), ' ');
  return name;
}

// The output file: "Output to file:" with the last name given; "" for Esc
// or a blank answer, or when the user will not have the file replaced.
std::string AskOutputFile(Runtime& rt, LetterSettings& settings) {
  Value name = Value::Chars(FitName(settings.file_name));
  const ui::PopupFormField field{"Output to file:", name, "@K"};
  if (!ui::RunPopupForm(rt, false, std::span(&field, 1))) return "";
  const std::string typed(TrimBlanks(name.text()));
  if (typed.empty()) return "";
  // Stored before the replace question, so a name whose replacement is declined is still the one
  // offered next time.
  settings.file_name = typed;
  if (ui::AskReplaceFile(rt, typed) != ui::ReplaceAnswer::kWrite) return "";
  return typed;
}

// The margins; false on Esc. A left margin as wide as the form or wider
// leaves no room for the letter and is asked for again.
bool AskMargins(Runtime& rt, LetterSettings& settings) {
  for (;;) {
    Value left = Value::Number(settings.left_margin);
    Value top = Value::Number(settings.top_margin);
    const ui::PopupFormField fields[] = {{"Left Margin ", left, "99"}, {"Top Margin  ", top, "99"}};
    if (!ui::RunPopupForm(rt, false, fields)) return false;
    // Negative entries count as 0.
    const int wanted_left = static_cast<int>(std::max(0.0, left.number()));
    settings.top_margin = static_cast<int>(std::max(0.0, top.number()));
    // Keeps the margin below the width, so at least one column is left for text: with width 79, 78
    // is accepted and 79 is asked for again. The top margin is already stored by then and
    // reappears in the repeated form.
    if (wanted_left < settings.width) {
      settings.left_margin = wanted_left;
      return true;
    }
    ui::ShowMessage(rt, {"The left margin must be narrower", "than the form (" + std::to_string(settings.width) + ")"});
  }
}

// kSkip passes over one letter and goes on with the next record; kQuit ends the whole run.
enum class Review { kPrint, kSkip, kQuit };

constexpr std::string_view kEditCaption = "[ F10 to save changes - ESC to restore original ]";

// The review of one letter: the letter shown, then the five choices; Edit
// shows it again after the edit.
Review ReviewLetter(Runtime& rt, std::string* letter, LetterSettings& settings) {
  Console& console = rt.console();
  const std::string window = ui::OpenPopup(rt, 1, 1, 23, 79, ui::ToolkitColor(rt, ui::kPopupColor));
  // Quitting is the default, so the fifth choice, or leaving the menu without a choice, needs no
  // case of its own below.
  Review result = Review::kQuit;
  for (;;) {
    MemoEdit(rt, *letter, 2, 2, 22, 78, false, {}, settings.width);
    const std::string menu = ui::OpenPopup(rt, 17, 55, 24, 78, ui::ToolkitColor(rt, ui::kPopupColor), 0);
    ui::AddPrompt(rt, 18, 56, "Print this letter");
    ui::AddPrompt(rt, 19, 56, "Edit this letter");
    ui::AddPrompt(rt, 20, 56, "Skip this letter");
    ui::AddPrompt(rt, 21, 56, "No more pausing");
    ui::AddPrompt(rt, 22, 56, "Quit printing  ");
    const int choice = ui::RunPromptMenu(rt, "SFFL_PRINT");
    ui::ClosePopup(rt, menu);
    if (choice == 2) {
      // The caption is written over the window's top border. Its 49 characters cover columns 4 to
      // 52, the same stretch that is filled with the border line again after the edit.
      ui::SayOnScreen(console, 1, 4, kEditCaption);
      console.SetCursorOn(true);
      // F10 may already have a handler from outside. Whether it had one is noted together with the
      // handler itself, so that after the edit the key is either bound as before or left unbound.
      const bool f10_was_bound = console.keyboard().HasHotKey(key::kF10);
      const HotKeyHandler f10 = console.keyboard().HotKey(key::kF10);
      ui::BindKeyToCtrlW(rt, key::kF10);
      *letter = HardenReviewedLetter(MemoEdit(rt, *letter, 2, 2, 22, 78, true, {}, settings.width));
      console.keyboard().RemoveHotKey(key::kF10);
      if (f10_was_bound) console.keyboard().SetHotKey(key::kF10, f10);
      console.SetCursorOn(false);
      // The frame's line again over the whole caption.
      console.screen().Fill(1, 4, 1, 3 + static_cast<int>(kEditCaption.size()), 0xC4, console.colors().standard());
      continue;
    }
    if (choice == 1) result = Review::kPrint;
    if (choice == 3) result = Review::kSkip;
    if (choice == 4) {
      // The print loop reads this flag for each letter, so this letter and the ones after it print
      // without review.
      settings.pause = false;
      result = Review::kPrint;
    }
    break;
  }
  ui::ClosePopup(rt, window);
  return result;
}

// Moves to the next record from the current one (itself included) that
// meets the condition; false at the end, when Esc is pressed meanwhile, or
// when the condition faults (condition.failed() tells).
bool FindNext(Runtime& rt, WorkArea& data, GuardedCondition& condition) {
  Keyboard& keyboard = rt.console().keyboard();
  for (; !data.eof(); data.Skip(1)) {
    // Esc is polled once per record, so a long search through records that do not match can be
    // broken off.
    if (keyboard.Poll() == key::kEsc) return false;
    switch (condition.Test()) {
      case ConditionVerdict::kMatch: return true;
      case ConditionVerdict::kNoMatch: break;
      case ConditionVerdict::kFault: return false;
    }
  }
  return false;
}

}  // namespace

std::string ComposeLetter(Runtime& rt, std::string_view template_text, const LetterSettings& settings,
                          bool for_printer) {
  std::string letter;
  for (int i = 0; i < settings.top_margin; ++i) letter += "\r\n";
  // The margin is taken out of the form's width: width 79 and margin 5 leave 74 characters for the
  // text. The lower bound of 1 holds even if the settings carry a margin as wide as the form.
  const int width = std::max(1, settings.width - settings.left_margin);
  for (const std::string& line : MergeLetter(rt, template_text, width, settings.left_margin)) {
    // Line breaks come before the lines, not after: a top margin of 1 and the lines "A" and "B"
    // give CR LF, CR LF, "A", CR LF, "B". The last line therefore stays open, and the caller has
    // to end it.
    letter += "\r\n" + line;
  }
  if (for_printer) letter += "\r\n\f";
  return letter;
}

std::string HardenReviewedLetter(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kSoftReturn) {
      out += "\r\n";
      // A soft return and the LF after it form one break; without this step the LF would be
      // written a second time. A soft return standing alone also becomes CR LF, and hard breaks
      // pass through unchanged.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

void PrintFormLetters(Runtime& rt, WorkArea& data, std::string_view template_text, LetterSettings& settings) {
  Console& console = rt.console();
  const std::string screen = console.screen().Save(0, 0, 24, 79);
  // The table must be current before the condition is checked, since both the condition and the
  // template's expressions are resolved against the selected area.
  rt.work_areas().Select(data.number());
  data.GoTop();
  if (!ConditionFitsTable(rt, settings.condition)) {
    ui::ShowMessage(rt, {"The record condition does not fit this table:", settings.condition});
    return;
  }
  PrintTarget target;
  if (settings.to_file) {
    target.file = AskOutputFile(rt, settings);
    if (target.file.empty()) return;
  }
  if (!AskMargins(rt, settings)) return;
  settings.pause = ui::AskQuestion(rt, "Pause between letters for review ?");
  // Esc at the question must not be taken for a plain "no", which would start printing without
  // review; the last key tells the two apart.
  if (console.keyboard().last_key() == key::kEsc) return;

  const std::string window = ui::OpenPopup(rt, 10, 30, 13, 50, ui::ToolkitColor(rt, ui::kPopupColor));
  SayBlinking(console, 11, 35, "Looking...");
  const std::string text(template_text);
  // One guarded condition serves the whole run, so its failed state can still be read after the
  // job is over.
  GuardedCondition condition(rt, settings.condition);
  std::string fault;
  RunPrint(rt, target, [&](PrintJob& job) {
    try {
      for (bool more = FindNext(rt, data, condition); more;) {
        // The form feed is wanted only on the printer; in a file the letters simply follow each
        // other.
        std::string letter = ComposeLetter(rt, text, settings, !job.to_file());
        Review review = Review::kPrint;
        if (settings.pause) review = ReviewLetter(rt, &letter, settings);
        if (review == Review::kPrint) {
          ui::SayOnScreen(console, 11, 35, std::string(10, ' '));
          SayBlinking(console, 12, 35, "Printing..");
          // In a file the letter's last line is closed by an extra CR LF, so that the next letter
          // starts on a line of its own.
          const bool delivered = job.to_file() ? job.Write(letter) && job.Write("\r\n") : job.Line(letter);
          ui::SayOnScreen(console, 12, 35, std::string(10, ' '));
          ui::SayOnScreen(console, 11, 35, "Looking...");
          if (!delivered) return;
        }
        // Esc is tested before the key queue is cleared, so clearing cannot lose it. The clearing
        // then keeps keys typed during printing from answering the review of the next letter.
        if (review == Review::kQuit || job.EscapePressed()) return;
        console.keyboard().ClearQueue();
        // FindNext tests the record it stands on first, so without this step the same letter would
        // be found again without end.
        data.Skip(1);
        more = FindNext(rt, data, condition);
      }
    } catch (const RuntimeFault& f) {
      // The record number is taken here, while the table still stands on the record that faulted.
      fault = "Record " + std::to_string(data.recno()) + ": " + f.what();
      job.Stop();
    }
  });
  ui::ClosePopup(rt, window);
  // A condition fault looks like the end of the table to the loop, so it has to be asked for
  // separately here.
  if (condition.failed()) ShowConditionFault(rt, condition);
  if (!fault.empty()) ui::ShowMessage(rt, {"The letters stopped at an error:", fault});
  console.keyboard().ClearQueue();
  console.screen().Restore(0, 0, 24, 79, screen);
}

}  // namespace hal
