// What the form-letter utility keeps from one letter run to the next while
// it runs: the current template, the form's width, where letters go, the
// margins, the review pause and the record condition.
#ifndef HALDOR_PRINT_LETTER_SETTINGS_H_
#define HALDOR_PRINT_LETTER_SETTINGS_H_

#include <string>

namespace hal {

// The captions of the three filters, as the menu shows them.
inline constexpr const char* kAllRecordsCaption = "ALL RECORDS   ";
inline constexpr const char* kNoFilterCaption = "ALL RECORDS    ";
inline constexpr const char* kQueryCaption = "QUERY MATCHES   ";
inline constexpr const char* kTaggedCaption = "TAGGED RECORDS  ";
// The record condition of the tagged filter: TAG is the utility's tag list.
inline constexpr const char* kTaggedCondition = "(Ascan(m->tag,RECNO())> 0)";

struct LetterSettings {
  std::string current_form = std::string(50, ' ');  // CURR_FORM: blank = none
  int width = 79;                                   // WIDTH: editor and print width, at least 1
  bool to_file = false;                             // OUTPUT: "FILE   " rather than "PRINTER"
  int left_margin = 0;                              // LMARG, narrower than the width
  int top_margin = 0;                               // TOPMARG
  std::string filter_caption = kAllRecordsCaption;  // FL_FILTER
  std::string condition = ".t.";                    // LOCATER
  bool pause = false;                               // PAUSEB4
  std::string file_name = "FORMLETR.PRN";           // the last output file named
};

}  // namespace hal

#endif  // HALDOR_PRINT_LETTER_SETTINGS_H_
