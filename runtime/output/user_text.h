// Text files the user reads and writes through the program (memo import and
// export, the text file viewer, hardcopies, lists and letters sent to a file)
// are kept in the system's encoding, while the program's own texts are
// CP437. This is the one place that decides how such a file is read and
// written:
//
//  * reading: a file that is well-formed UTF-8 and holds at least one
//    character beyond ASCII is decoded from UTF-8; any other file is taken
//    as CP437 bytes, as older tools wrote it;
//  * writing: in UTF-8 when the locale is UTF-8, in CP437 otherwise; soft
//    line breaks of memo text become plain line ends either way.
//
// Printer ports are not text files: their bytes stay CP437 (a spooler queue
// converts on its own, print_channel.h).
#ifndef HALDOR_RUNTIME_OUTPUT_USER_TEXT_H_
#define HALDOR_RUNTIME_OUTPUT_USER_TEXT_H_

#include <string>
#include <string_view>

namespace hal {

enum class TextEncoding {
  kCp437,  // the program's own bytes
  kUtf8,   // each character by its Unicode glyph; control codes as bytes
};

// The encoding of the text files the user names: kUtf8 when the locale the
// environment selects for characters (LC_ALL, else LC_CTYPE, else LANG)
// names the UTF-8 code set, kCp437 otherwise (no locale, "C", "POSIX", a
// Latin-1 locale).
TextEncoding UserTextEncoding();

// The encoding `sample`, the start of a file, is in: kUtf8 when it is
// well-formed UTF-8 (a sequence cut by the sample's end allowed when
// `whole_file` is false) with at least one byte beyond ASCII; kCp437
// otherwise. A pure ASCII text reads the same either way.
TextEncoding DetectTextEncoding(std::string_view sample, bool whole_file);

// The bytes of a user's text file as program text (CP437). Characters of a
// UTF-8 file that CP437 lacks become '?'.
std::string DecodeUserText(std::string_view bytes);

// A line or block of program text as it goes into a user's text file: each
// soft line break (CP437 141 before LF) becomes CR LF; in kUtf8 every
// printable code is then written by its glyph (control codes stay bytes).
std::string EncodeUserText(std::string_view text, TextEncoding encoding);

// A user's text file read for a memo or template: its contents up to the
// first end-of-file mark (Ctrl-Z, 0x1A, which old editors put at the end of
// a text file and which a memo cannot hold), decoded. "" when it does not
// exist or cannot be read.
std::string ReadUserTextFile(std::string_view name);

// Writes program text to a user's file in UserTextEncoding(), replacing it
// whole (MemoWrite: a failure leaves the old file as it was). The name is
// used as typed (an existing file of another case is the one replaced).
// Returns false, *error set when given, on failure.
bool WriteUserTextFile(std::string_view name, std::string_view text, int* error = nullptr);

}  // namespace hal

#endif  // HALDOR_RUNTIME_OUTPUT_USER_TEXT_H_
