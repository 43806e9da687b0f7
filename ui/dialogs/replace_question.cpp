/*
 * Decides whether a text file the user named may be written. Program files are recognised first by
 * name alone, then, if the file exists, by comparing it with the program files at hand, which
 * catches links. Only a name that passes both checks reaches the existence test and, if the file
 * is there, the question.
 */
#include "ui/dialogs/replace_question.h"

#include <string>

#include "runtime/core/ascii_text.h"
#include "runtime/core/file_names.h"
#include "runtime/core/path_names.h"
#include "runtime/core/same_file.h"
#include "runtime/output/file_ops.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/question_box.h"

namespace hal::ui {

namespace {

// The program's tables; each may have a memo file beside it.
constexpr std::string_view kProgramTables[] = {"NAME", "STATE", "TODO", "APPT", "QUERIES", "PLIST", "FORM"};

// Looks at the text from the last dot on: "name.dbf" becomes stem "NAME" and extension ".DBF" and
// matches, while "NAME.DBF.BAK" has extension ".BAK" and does not. Any stem matches with ".NTX".
bool IsProgramName(const std::string& base) {
  const std::string upper = AsciiUpper(base);
  const size_t dot = upper.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string_view stem = std::string_view(upper).substr(0, dot);
  const std::string_view extension = std::string_view(upper).substr(dot);
  if (extension == ".NTX") return true;
  if (extension != ".DBF" && extension != ".DBT") return false;
  for (std::string_view table : kProgramTables) {
    if (stem == table) return true;
  }
  return false;
}

// The program's files present in the current directory.
std::vector<std::string> ProgramFilesHere(std::span<const std::string> files_in_use) {
  std::vector<std::string> files;
  for (std::string_view table : kProgramTables) {
    for (const char* extension : {".DBF", ".DBT"}) {
      const std::string found = FindFileAnyCase(std::string(table) + extension);
      if (!found.empty()) files.push_back(found);
    }
  }
  for (const DirEntry& index : ListFiles("*.ntx")) files.push_back(index.name);
  for (const std::string& file : files_in_use) files.push_back(TypedFileName(file));
  return files;
}

}  // namespace

bool IsProgramFile(std::string_view name, std::span<const std::string> files_in_use) {
  const std::string typed(TrimBlanks(name));
  if (typed.empty()) return false;
  const std::string base = BaseName(typed);
  if (IsProgramName(base)) return true;
  for (const std::string& file : files_in_use) {
    // Directories are dropped on both sides, so a file in use also protects its name in other
    // directories.
    if (AsciiUpper(BaseName(std::string(TrimBlanks(file)))) == AsciiUpper(base)) return true;
  }
  const std::string path = TypedFileName(typed);
  // A file that does not exist cannot be a link to another, so the comparison below is skipped.
  if (!FileExists(path)) return false;
  for (const std::string& file : ProgramFilesHere(files_in_use)) {
    if (SameFile(path, file)) return true;
  }
  return false;
}

ReplaceAnswer AskReplaceFile(Runtime& rt, std::string_view name, const ReplaceQuestion& options) {
  const std::string shown(TrimBlanks(name));
  if (IsProgramFile(name, options.files_in_use)) {
    ShowMessage(rt, {shown + " is a file of this program", "and cannot be overwritten"});
    return ReplaceAnswer::kRefused;
  }
  if (!FileExists(std::string(TrimBlanks(name)))) return ReplaceAnswer::kWrite;
  const std::string question = options.question.empty()
                                   ? "File " + std::string(name) + " exists, and will be overwritten. Continue ?"
                                   : std::string(options.question);
  return AskQuestion(rt, question) ? ReplaceAnswer::kWrite : ReplaceAnswer::kDeclined;
}

}  // namespace hal::ui
