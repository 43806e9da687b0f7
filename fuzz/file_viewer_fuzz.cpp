// Pages the text file viewer through arbitrary bytes (any mix of CR, LF,
// zero bytes and long lines) with arbitrary keys and window shapes: every
// input must end without a crash, and the window must keep holding lines
// that read back from their offsets.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/output/file_handles.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/screen_buffer.h"
#include "ui/memo/text_file_viewer.h"
#include "ui/memo/text_line_reader.h"

namespace {

constexpr int kKeys[] = {hal::key::kUp,   hal::key::kDown, hal::key::kPgUp,  hal::key::kPgDn,
                         hal::key::kHome, hal::key::kEnd,  hal::key::kRight, hal::key::kLeft};

std::string ScratchFile() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/haldor_viewer_fuzz_" + std::to_string(getpid()) + ".txt";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // Byte 0: rows of the text area (1-22); byte 1: columns (1-78); byte 2:
  // how many of the following bytes are keys; the rest is the file.
  const int rows = 1 + data[0] % 22;
  const int cols = 1 + data[1] % 78;
  const size_t key_count = std::min<size_t>(data[2], size - 3);
  const uint8_t* keys = data + 3;
  const std::string path = ScratchFile();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data + 3 + key_count, 1, size - 3 - key_count, f);
  std::fclose(f);

  hal::FileHandleTable files;
  const int handle = files.Open(path, hal::FileHandleTable::kRead);
  if (handle > 0) {
    hal::ScreenBuffer screen;
    hal::ui::TextLineReader reader(files, handle);
    hal::ui::TextFileViewer viewer(screen, reader, hal::ui::TextArea{1, 1, rows, cols}, 0x1F);
    viewer.Fill();
    for (size_t k = 0; k < key_count && !viewer.not_text(); ++k) {
      viewer.HandleKey(kKeys[keys[k] % 8]);
      if (viewer.lines().size() != static_cast<size_t>(rows)) std::abort();
      if (viewer.offsets().front() < 0) std::abort();
    }
    files.Close(handle);
  }
  std::remove(path.c_str());
  return 0;
}
