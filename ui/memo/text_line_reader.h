// Reads a text file line by line through a byte-level file handle, forward
// in chunks of 100 bytes and backward in chunks of 160, holding nothing but
// the line being read: files of any size take the same memory and time per
// line.
//
// The text format: CP437 bytes, or UTF-8 when the file is UTF-8 text
// (DetectEncoding(); each line is then converted as it is read), lines
// ended by CR LF; a line without CR is
// taken only at the end of the file; a zero byte ends the readable data; a
// stretch of more than 1,024 characters without a CR marks the file as not
// a text file.
#ifndef HALDOR_UI_MEMO_TEXT_LINE_READER_H_
#define HALDOR_UI_MEMO_TEXT_LINE_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/output/user_text.h"

namespace hal {
class FileHandleTable;
}  // namespace hal

namespace hal::ui {

class TextLineReader {
 public:
  static constexpr int64_t kForwardChunk = 100;
  static constexpr int64_t kBackwardChunk = 160;
  static constexpr size_t kLongLine = 1024;

  // Reads the open file `handle` of `files` from offset 0. The handle stays
  // the caller's to close.
  TextLineReader(FileHandleTable& files, int handle);
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  // FGETLINE: reads ahead in chunks of 100 bytes (each stopping early at a
  // zero byte) until the text holds a CR. A chunk that comes back empty sets
  // end_of_file(): the line is then what was gathered, or "" when that is
  // all blanks. Before another chunk is added to more than 1,024 characters
  // without a CR, long_line() is set and reading stops. With a CR, the line
  // is the text before it and the position moves just past it. In every
  // case the position then moves one byte on (over the LF).
  // The line comes back as CP437 text, converted from UTF-8 when
  // DetectEncoding() found the file to be UTF-8.
  std::string ReadLine();

  // Reads up to the first kEncodingSample bytes and decides how lines are
  // decoded (user_text.h); the position stays where it was.
  void DetectEncoding();
  static constexpr int64_t kEncodingSample = 64 * 1024;
  TextEncoding encoding() const { return encoding_; }

  // FGOBAK, from the start of a line: moves to the start of the line before
  // it, just after the last LF lying at least two bytes before the position
  // (before the CR LF that ends the previous line), or to offset 0 when
  // there is none. At offset 0 it stays.
  void GoBackOneLine();

  // FTOP and FBOT: offset 0, the end of the file.
  void Top() { Seek(0); }
  void Bottom();

  int64_t position() const { return position_; }
  void Seek(int64_t offset);

  bool end_of_file() const { return end_of_file_; }
  void set_end_of_file(bool eof) { end_of_file_ = eof; }
  bool long_line() const { return long_line_; }

 private:
  std::string ReadRawLine();

  FileHandleTable& files_;
  int handle_;
  int64_t position_ = 0;
  bool end_of_file_ = false;
  bool long_line_ = false;
  TextEncoding encoding_ = TextEncoding::kCp437;
};

}  // namespace hal::ui

#endif  // HALDOR_UI_MEMO_TEXT_LINE_READER_H_
