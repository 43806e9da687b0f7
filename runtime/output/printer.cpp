#include "runtime/output/printer.h"

#include <errno.h>

#include <algorithm>

#include "runtime/core/ascii_text.h"
#include "runtime/output/file_ops.h"
#include "runtime/output/printer_status.h"

namespace hal {

namespace {

// Output is handed to the destination in blocks of this size.
constexpr size_t kDeliveryBlock = 16 * 1024;
// Positions beyond this are taken as this: a wild @ row cannot make the
// printer emit billions of line breaks.
constexpr int kMaxPosition = 65535;

}  // namespace

Printer::Printer() : target_(kDefaultPort), port_(kDefaultPort) {}

Printer::~Printer() { EndJob(); }

bool Printer::Fail(Failure failure, int error) {
  failure_ = failure;
  error_ = error;
  return false;
}

PrinterDestination Printer::CurrentDestination() {
  if (target_is_file()) return PrinterDestination{PrinterDestination::Kind::kFile, target_};
  return ports_.DestinationOf(port_);
}

bool Printer::SetPrinterTo(std::string_view name, TextEncoding file_encoding) {
  // Output for a printer file that never opened had nowhere to go; that was
  // reported when the file was named, and it must not hold the printer.
  if (target_is_file() && !file_emptied_) AbandonJob();
  if (!EndJob()) return false;
  name = TrimBlanks(name);
  std::string port = name.empty() ? std::string(kDefaultPort) : PrinterPorts::PortName(name);
  port_ = port;
  target_ = port.empty() ? TypedFileName(name) : port;
  row_ = 0;
  col_ = 0;
  file_emptied_ = false;
  file_utf8_ = target_is_file() && file_encoding == TextEncoding::kUtf8;
  failure_ = Failure::kNone;
  error_ = 0;
  if (!target_is_file()) return true;
  int err = 0;
  channel_ = OpenPrintChannel(CurrentDestination(), true, &err, file_utf8_);
  if (channel_ == nullptr) return Fail(Failure::kOpen, err);
  channel_kind_ = PrinterDestination::Kind::kFile;
  file_emptied_ = true;
  return true;
}

void Printer::Track(std::string_view bytes) {
  for (char c : bytes) {
    switch (c) {
      case '\r': col_ = 0; break;
      case '\n': ++row_; break;
      case '\f':
        row_ = 0;
        col_ = 0;
        break;
      default: ++col_;
    }
  }
}

bool Printer::Put(std::string_view bytes) {
  Track(bytes);
  pending_.append(bytes);
  if (pending_.size() < kDeliveryBlock && failure_ == Failure::kNone) return true;
  return Deliver();
}

bool Printer::NewLine() { return Put("\r\n"); }

bool Printer::Write(std::string_view text) { return Put(text); }

bool Printer::Eject() { return Put("\f"); }

bool Printer::SayAt(int row, int col, std::string_view text) {
  row = std::clamp(row, 0, kMaxPosition);
  col = std::clamp(col, 0, kMaxPosition);
  std::string moves;
  if (row < row_) {
    moves += '\f';
    row_ = 0;
    col_ = 0;
  }
  if (row > row_) {
    for (int r = row_; r < row; ++r) moves += "\r\n";
    row_ = row;
    col_ = 0;
  }
  if (col < col_) {
    moves += '\r';
    col_ = 0;
  }
  moves.append(static_cast<size_t>(col - col_), ' ');
  col_ = col;
  pending_ += moves;
  return Put(text);
}

bool Printer::Deliver() {
  if (finishing_) {
    if (channel_ != nullptr && !channel_->Finish()) return Fail(Failure::kNotReady, channel_->error());
    channel_.reset();
    finishing_ = false;
  }
  if (pending_.empty()) {
    failure_ = Failure::kNone;
    error_ = 0;
    return true;
  }
  if (channel_ == nullptr) {
    PrinterDestination destination = CurrentDestination();
    bool empty_file = target_is_file() && !file_emptied_;
    int err = 0;
    channel_ = OpenPrintChannel(destination, empty_file, &err, target_is_file() && file_utf8_);
    if (channel_ == nullptr) return Fail(target_is_file() && empty_file ? Failure::kOpen : Failure::kNotReady, err);
    channel_kind_ = destination.kind;
    if (target_is_file()) file_emptied_ = true;
  }
  size_t taken = channel_->Write(pending_);
  pending_.erase(0, taken);
  if (!pending_.empty()) {
    int err = channel_->error() != 0 ? channel_->error() : EIO;
    // A device that failed is reopened by the next attempt; a file or a
    // spooled job keeps its descriptor (what it holds must not be lost).
    if (channel_kind_ == PrinterDestination::Kind::kDevice) {
      channel_->Finish();
      channel_.reset();
    }
    return Fail(Failure::kNotReady, err);
  }
  failure_ = Failure::kNone;
  error_ = 0;
  return true;
}

bool Printer::Flush() { return Deliver(); }

bool Printer::EndJob() {
  if (!Deliver()) return false;
  if (channel_ == nullptr) return true;
  if (!channel_->Finish()) {
    finishing_ = true;
    return Fail(Failure::kNotReady, channel_->error() != 0 ? channel_->error() : EIO);
  }
  channel_.reset();
  return true;
}

bool Printer::RetryPending() { return Deliver(); }

void Printer::AbandonJob() {
  pending_.clear();
  channel_.reset();  // a channel destroyed before Finish() discards its job
  finishing_ = false;
  failure_ = Failure::kNone;
  error_ = 0;
}

uint8_t Printer::Status() {
  if (target_is_file() && channel_ != nullptr && !finishing_) return kPrinterReady;
  return ports_.StatusOf(CurrentDestination());
}

bool Printer::IsReady() { return IsPrinterReady(Status()); }

}  // namespace hal
