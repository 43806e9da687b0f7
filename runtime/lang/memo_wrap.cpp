#include "runtime/lang/memo_wrap.h"

#include <algorithm>

#include "runtime/core/fixed_width.h"

namespace hal {

namespace {

int ClampWidth(int width) { return std::clamp(width, 1, kMaxMemoWidth); }

// Splits one paragraph (text between hard breaks, soft breaks removed) into
// lines and calls `emit` with each; stops early when `emit` returns false.
template <typename Emit>
bool WrapParagraph(std::string_view para, size_t width, Emit&& emit) {
  if (para.empty()) return emit(std::string_view());
  size_t pos = 0;
  while (pos < para.size()) {
    std::string_view line;
    if (para.size() - pos <= width) {
      line = para.substr(pos);
      pos = para.size();
    } else {
      // The last blank at or right after the line's end is where it breaks.
      size_t k = para.rfind(' ', pos + width);
      if (k != std::string_view::npos && k > pos) {
        line = para.substr(pos, k - pos);
        pos = k;
        while (pos < para.size() && para[pos] == ' ') ++pos;
      } else {
        line = para.substr(pos, width);  // a word longer than the width
        pos += width;
      }
    }
    if (!emit(line)) return false;
  }
  return true;
}

// Walks all wrapped lines of `text`; `emit` returns false to stop.
template <typename Emit>
void ForEachLine(std::string_view text, int width, Emit&& emit) {
  const size_t w = static_cast<size_t>(ClampWidth(width));
  std::string para;
  size_t i = 0;
  bool pending = false;  // a paragraph has begun that no hard break ended
  while (i < text.size()) {
    char c = text[i];
    if (c == kSoftReturn && i + 1 < text.size() && text[i + 1] == '\n') {
      // A soft break stands between words: it counts as one blank unless a
      // blank is there already.
      if (!para.empty() && para.back() != ' ') para += ' ';
      i += 2;
      pending = true;
      continue;
    }
    if (c == '\r' || c == '\n') {
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      if (!WrapParagraph(para, w, emit)) return;
      para.clear();
      pending = false;
      continue;
    }
    para += c;
    pending = true;
    ++i;
  }
  if (pending) WrapParagraph(para, w, emit);
}

}  // namespace

std::vector<std::string> WrapMemo(std::string_view text, int width) {
  const size_t w = static_cast<size_t>(ClampWidth(width));
  std::vector<std::string> lines;
  ForEachLine(text, width, [&](std::string_view line) {
    lines.push_back(FitToWidth(line, w));
    return true;
  });
  return lines;
}

int CountMemoLines(std::string_view text, int width) {
  int count = 0;
  ForEachLine(text, width, [&](std::string_view) {
    ++count;
    return true;
  });
  return count;
}

std::string MemoLine(std::string_view text, int width, long n) {
  const size_t w = static_cast<size_t>(ClampWidth(width));
  std::string out(w, ' ');
  if (n < 1) return out;
  long seen = 0;
  ForEachLine(text, width, [&](std::string_view line) {
    if (++seen < n) return true;
    out = FitToWidth(line, w);
    return false;
  });
  return out;
}

std::string HardenSoftBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kSoftReturn && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\r\n";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace hal
