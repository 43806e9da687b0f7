// A display for animation tests: keeps a copy of the screen every time the
// console shows it and adds up the pauses, in virtual time. Install it with
// Console::set_backend(); it reads no keys.
#ifndef HALDOR_TESTS_SUPPORT_FRAME_RECORDER_H_
#define HALDOR_TESTS_SUPPORT_FRAME_RECORDER_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/screen/console_backend.h"
#include "runtime/screen/screen_buffer.h"

namespace hal {

class FrameRecorder : public ConsoleBackend {
 public:
  explicit FrameRecorder(bool color = true) : color_(color) {}

  // The screens shown, each as ScreenBuffer::Save of the whole screen.
  const std::vector<std::string>& frames() const { return frames_; }
  // The pauses made, in seconds, in order.
  const std::vector<double>& pauses() const { return pauses_; }
  double total_pause() const {
    double sum = 0;
    for (double p : pauses_) sum += p;
    return sum;
  }

  void Present(const ScreenBuffer& screen) override { frames_.push_back(screen.Save(0, 0, 24, 79)); }
  int ReadKey(const ScreenBuffer&, double) override { throw InputExhausted(); }
  void Bell() override {}
  void Tone(double, double) override {}
  void Sleep(double seconds) override { pauses_.push_back(seconds); }
  bool is_color() const override { return color_; }

 private:
  bool color_;
  std::vector<std::string> frames_;
  std::vector<double> pauses_;
};

// The cell (row, col) of a frame as recorded.
inline Cell FrameCell(const std::string& frame, int row, int col) {
  const size_t at = (static_cast<size_t>(row) * 80 + static_cast<size_t>(col)) * 2;
  return Cell{static_cast<uint8_t>(frame[at]), static_cast<uint8_t>(frame[at + 1])};
}

// "" when two whole-screen images are equal, else where and how they first
// differ ("row 3, col 7: 'a'/0x17 vs 'b'/0x70"), for readable failures.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
  for (size_t i = 0; i + 1 < a.size(); i += 2) {
    if (a[i] == b[i] && a[i + 1] == b[i + 1]) continue;
    char buf[96];
    std::snprintf(
        buf, sizeof buf, "row %zu, col %zu: %u/0x%02X vs %u/0x%02X", i / 160, (i % 160) / 2,
        static_cast<unsigned>(static_cast<uint8_t>(a[i])), static_cast<unsigned>(static_cast<uint8_t>(a[i + 1])),
        static_cast<unsigned>(static_cast<uint8_t>(b[i])), static_cast<unsigned>(static_cast<uint8_t>(b[i + 1])));
    return buf;
  }
  return "";
}

}  // namespace hal

#endif  // HALDOR_TESTS_SUPPORT_FRAME_RECORDER_H_
