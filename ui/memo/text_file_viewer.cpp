/*
 * Pages and scrolls a file through a fixed block of screen rows. lines_ and offsets_ run in
 * parallel, one entry per row, and must be rotated together, as the offsets are what the reader is
 * sent back to before it moves. The reader's position is shared by all the steps and may be at
 * either end of the view, so HandleKey seeks first where a step depends on it. The reader's
 * end-of-file flag decides whether Down and PgDn do anything.
 */
#include "ui/memo/text_file_viewer.h"

#include <algorithm>

#include "runtime/screen/key_codes.h"
#include "runtime/screen/screen_buffer.h"
#include "ui/video/direct_video.h"

namespace hal::ui {

// rows() reads area_ and offsets_ takes its size from lines_, so the members must stay declared in
// this order.
TextFileViewer::TextFileViewer(ScreenBuffer& screen, TextLineReader& reader, TextArea area, int attr)
    : screen_(screen),
      reader_(reader),
      area_(area),
      attr_(attr),
      lines_(static_cast<size_t>(std::max(rows(), 1))),
      offsets_(lines_.size(), 0) {}

std::string TextFileViewer::NextLine() { return reader_.ReadLine() + std::string(kTrailingBlanks, ' '); }

void TextFileViewer::Show(int index) {
  const std::string& line = lines_[static_cast<size_t>(index)];
  const size_t from = static_cast<size_t>(line_offset_ - 1);
  // A line that ends left of the view writes nothing; its row stays blank because the callers have
  // cleared or scrolled it.
  if (from >= line.size()) return;
  WriteCells(screen_, area_.top + index, area_.left, std::string_view(line).substr(from, static_cast<size_t>(width())),
             attr_);
}

void TextFileViewer::ClearArea() {
  screen_.Fill(area_.top, area_.left, area_.bottom, area_.right, ' ', static_cast<uint8_t>(attr_));
}

void TextFileViewer::Fill() {
  ClearArea();
  for (size_t k = 0; k < lines_.size(); ++k) {
    offsets_[k] = reader_.position();
    lines_[k] = NextLine();
    Show(static_cast<int>(k));
  }
}

void TextFileViewer::Redisplay() {
  ClearArea();
  for (size_t k = 0; k < lines_.size(); ++k) Show(static_cast<int>(k));
}

void TextFileViewer::ScrollForward(int n) {
  // The reader may stand at the top of the view after ScrollBack. Reading past the last held line
  // can itself meet the end of the file, and then nothing scrolls.
  reader_.Seek(offsets_.back());
  reader_.ReadLine();
  for (int i = 0; i < n && !reader_.end_of_file(); ++i) {
    std::rotate(lines_.begin(), lines_.begin() + 1, lines_.end());
    std::rotate(offsets_.begin(), offsets_.begin() + 1, offsets_.end());
    offsets_.back() = reader_.position();
    lines_.back() = NextLine();
    screen_.Scroll(area_.top, area_.left, area_.bottom, area_.right, 1, static_cast<uint8_t>(attr_));
    Show(static_cast<int>(lines_.size()) - 1);
  }
}

void TextFileViewer::ScrollBack() {
  reader_.set_end_of_file(false);
  if (offsets_.front() == 0) return;
  // The reader must stand at the start of the top line here, which HandleKey sees to.
  const int64_t before = reader_.position();
  reader_.GoBackOneLine();
  if (reader_.position() == before) return;
  std::rotate(lines_.rbegin(), lines_.rbegin() + 1, lines_.rend());
  std::rotate(offsets_.rbegin(), offsets_.rbegin() + 1, offsets_.rend());
  offsets_.front() = reader_.position();
  lines_.front() = NextLine();
  // Reading the line moved the reader on; it is put back so that another ScrollBack starts from
  // the top line.
  reader_.Seek(offsets_.front());
  screen_.Scroll(area_.top, area_.left, area_.bottom, area_.right, -1, static_cast<uint8_t>(attr_));
  Show(0);
}

void TextFileViewer::HandleKey(int key) {
  const int n = static_cast<int>(lines_.size());
  switch (key) {
    case key::kUp:
      if (offsets_.front() != 0) {
        reader_.Seek(offsets_.front());
        ScrollBack();
      }
      reader_.set_end_of_file(false);
      break;
    case key::kDown:
      if (!reader_.end_of_file()) ScrollForward(1);
      break;
    case key::kPgUp:
      reader_.Seek(offsets_.front());
      // Near the start the reader stops at offset 0, so the page then begins with the first line.
      for (int i = 0; i < n; ++i) reader_.GoBackOneLine();
      Fill();
      reader_.set_end_of_file(false);
      break;
    case key::kPgDn:
      if (!reader_.end_of_file()) ScrollForward(n);
      break;
    case key::kHome:
      reader_.set_end_of_file(false);
      reader_.Top();
      Fill();
      break;
    case key::kEnd:
      if (reader_.end_of_file()) break;
      reader_.Bottom();
      for (int i = 0; i < n; ++i) reader_.GoBackOneLine();
      // Shows the last page roughly, then the loop scrolls on line by line until the end is met; a
      // line that is too long stops it as well.
      Fill();
      while (!reader_.end_of_file() && !reader_.long_line()) ScrollForward(1);
      reader_.set_end_of_file(true);
      break;
    case key::kRight: {
      size_t longest = 0;
      for (const std::string& line : lines_) longest = std::max(longest, line.size());
      // With a width of 78 and offset 1, columns 1 to 78 are on view, so a held line needs 79
      // characters, blanks included, before the view shifts.
      if (longest >= static_cast<size_t>(line_offset_) + static_cast<size_t>(width())) {
        line_offset_ += kShiftStep;
        Redisplay();
      }
      break;
    }
    case key::kLeft:
      if (line_offset_ > 1) {
        line_offset_ = std::max(line_offset_ - kShiftStep, 1);
        Redisplay();
      }
      break;
    default: break;
  }
}

}  // namespace hal::ui
