// SFFL_PRINT: one letter per record of the data table that meets the
// record condition, to the printer port or to a text file, with an optional
// review of each letter (print, edit, skip, no more pausing, quit).
#ifndef HALDOR_PRINT_LETTER_RUN_H_
#define HALDOR_PRINT_LETTER_RUN_H_

#include <string>
#include <string_view>

namespace hal {

class Runtime;
class WorkArea;
struct LetterSettings;

// The text of one composed letter as a print run writes it: the top
// margin's empty lines and the merged lines, each starting with CR LF, and
// for the printer one more line holding a form feed. A fault of an
// expression in the template passes to the caller (RuntimeFault).
std::string ComposeLetter(Runtime& rt, std::string_view template_text, const LetterSettings& settings,
                          bool for_printer);

// A letter edited in review, ready to print: the editor's soft line breaks
// become CR LF, so no bare LF reaches the output.
std::string HardenReviewedLetter(std::string_view text);

// The letter run over `data` (made current) with `template_text`. Asks for
// the output file (to a file), the margins and the pause before the output
// is opened: Esc or a blank name ends the run with nothing created, and an
// existing file is replaced only after the replace question. A record
// condition that does not fit the table is refused before anything is
// asked; a fault of the condition or of the template on a record is
// reported and ends the run. Leaves the screen as it found it.
void PrintFormLetters(Runtime& rt, WorkArea& data, std::string_view template_text, LetterSettings& settings);

}  // namespace hal

#endif  // HALDOR_PRINT_LETTER_RUN_H_
