/*
 * Reads a text file line by line in both directions through a file handle. position_ is the start
 * of the next line; the block reads run past it, so each move ends in Seek, which brings the
 * handle and position_ together again. Forward reading cuts at a CR, while going back looks for
 * the LF before the line wanted.
 */
#include "ui/memo/text_line_reader.h"

#include <algorithm>

#include "runtime/core/cp437.h"
#include "runtime/output/file_handles.h"

namespace hal::ui {

TextLineReader::TextLineReader(FileHandleTable& files, int handle) : files_(files), handle_(handle) { Seek(0); }

void TextLineReader::Seek(int64_t offset) {
  // Offsets below 0 are taken as 0, and a failed seek is recorded as position 0.
  const int64_t at = files_.Seek(handle_, std::max<int64_t>(offset, 0), 0);
  position_ = at < 0 ? 0 : at;
}

void TextLineReader::Bottom() {
  const int64_t at = files_.Seek(handle_, 0, 2);
  position_ = at < 0 ? position_ : at;
}

void TextLineReader::DetectEncoding() {
  const int64_t at = position_;
  files_.Seek(handle_, 0, 0);
  std::string sample;
  const int64_t got = files_.Read(handle_, &sample, kEncodingSample);
  sample.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
  // Getting less than was asked for means the sample is the whole file.
  const bool whole = static_cast<int64_t>(sample.size()) < kEncodingSample;
  encoding_ = DetectTextEncoding(sample, whole);
  Seek(at);
}

std::string TextLineReader::ReadLine() {
  std::string line = ReadRawLine();
  return encoding_ == TextEncoding::kUtf8 ? Utf8ToCp437(line) : line;
}

std::string TextLineReader::ReadRawLine() {
  const int64_t start = position_;
  std::string text;
  size_t cr = std::string::npos;
  for (;;) {
    std::string chunk = files_.ReadString(handle_, kForwardChunk);
    if (chunk.empty()) {
      end_of_file_ = true;
      break;
    }
    if (text.size() > kLongLine) {
      long_line_ = true;
      break;
    }
    // Only the new chunk is searched; the text before it is known to hold no CR.
    const size_t scanned = text.size();
    text += chunk;
    cr = text.find('\r', scanned);
    if (cr != std::string::npos) break;
  }
  // Counted from the line's start, as the handle is already beyond it: for "ab", CR, LF read from
  // 0, the CR is at 2, next is 3 and the seek goes to 4.
  int64_t next = start + static_cast<int64_t>(text.size());
  if (cr != std::string::npos) {
    next = start + static_cast<int64_t>(cr) + 1;
    text.resize(cr);
  } else if (text.find_first_not_of(' ') == std::string::npos) {
    text.clear();
  }
  Seek(next + 1);  // over the LF
  return text;
}

void TextLineReader::GoBackOneLine() {
  if (position_ <= 0) return;
  // The LF sought lies before the CR LF ending the previous line: at an
  // offset below position - 1.
  int64_t end = position_ - 1;
  std::string chunk;
  // In "ab", CR, LF, "cd", CR, LF from position 8, bytes 0 to 6 are searched; the LF at 3 gives 4,
  // the start of "cd".
  while (end > 0) {
    const int64_t begin = std::max<int64_t>(end - kBackwardChunk, 0);
    if (files_.Seek(handle_, begin, 0) < 0) break;
    const int64_t got = files_.Read(handle_, &chunk, end - begin);
    const size_t lf = std::string_view(chunk.data(), static_cast<size_t>(std::max<int64_t>(got, 0))).rfind('\n');
    if (lf != std::string_view::npos) {
      Seek(begin + static_cast<int64_t>(lf) + 1);
      return;
    }
    end = begin;
  }
  // No LF lies before, so the previous line is the file's first.
  Seek(0);
}

}  // namespace hal::ui
