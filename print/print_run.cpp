#include "print/print_run.h"

#include <cstring>
#include <string>

#include "print/printer_readiness.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/scope_guard.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/output/printer.h"
#include "runtime/output/printer_ports.h"
#include "runtime/output/user_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/fault_dialog.h"
#include "runtime/screen/key_codes.h"
#include "ui/dialogs/message_box.h"
#include "ui/helpers/toolkit_startup.h"

namespace hal {

namespace {

// _SUPERPRN without surrounding blanks; "" when it is not a text.
std::string ChosenPort(Runtime& rt) {
  const Value* port = rt.memvars().Find("_SUPERPRN");
  if (port == nullptr || !port->is_text()) return "";
  return std::string(TrimBlanks(port->text()));
}

// SET PRINTER TO the port `name`, or to the default port when `name` is not
// a port name: a variable restored from a file must not make the channel
// create or empty a file of that name.
void PointChannelAt(Printer& printer, const std::string& name) {
  const std::string port = PrinterPorts::PortName(name);
  if (printer.SetPrinterTo(port)) return;
  // An earlier job that could not be delivered was reported when it failed;
  // it must not keep this run from starting.
  printer.AbandonJob();
  printer.SetPrinterTo(port);
}

std::string Reason(int error) { return error != 0 ? std::strerror(error) : "Unknown error"; }

// The output switches a run changes, put back when it ends.
class OutputSwitchesGuard {
 public:
  explicit OutputSwitchesGuard(Switches& switches) : switches_(switches), saved_(switches) {
    switches_.printer = true;
    switches_.console = false;
    switches_.device_printer = false;
  }
  ~OutputSwitchesGuard() {
    switches_.printer = saved_.printer;
    switches_.console = saved_.console;
    switches_.device_printer = saved_.device_printer;
  }
  OutputSwitchesGuard(const OutputSwitchesGuard&) = delete;
  OutputSwitchesGuard& operator=(const OutputSwitchesGuard&) = delete;

 private:
  Switches& switches_;
  const Switches saved_;
};

}  // namespace

Printer& PrintJob::printer() { return rt_.printer(); }

void PrintJob::ReportFileFailure() {
  Printer& printer = rt_.printer();
  const int error = printer.error();
  printer.AbandonJob();
  failed_ = true;
  stopped_ = true;
  const bool console = rt_.switches().console;
  rt_.switches().console = true;
  ui::ShowMessage(rt_, {"Cannot write file " + file_, Reason(error)});
  rt_.switches().console = console;
}

bool PrintJob::Delivered(bool ok) {
  if (ok) return true;
  if (to_file()) {
    ReportFileFailure();
    return false;
  }
  // Retry delivers what waits and goes on; N ends the program.
  FaultDialog(rt_).OnPrinterNotReady();
  return true;
}

bool PrintJob::Line(std::string_view text) {
  if (stopped_) return false;
  Printer& printer = rt_.printer();
  if (!Delivered(printer.NewLine())) return false;
  return Delivered(printer.Write(text));
}

bool PrintJob::Write(std::string_view text) {
  if (stopped_) return false;
  return Delivered(rt_.printer().Write(text));
}

bool PrintJob::Eject() {
  if (stopped_) return false;
  return Delivered(rt_.printer().Eject());
}

bool PrintJob::EscapePressed() {
  if (rt_.console().keyboard().Poll() != key::kEsc) return false;
  Stop();
  return true;
}

PrintOutcome RunPrint(Runtime& rt, const PrintTarget& target, const std::function<void(PrintJob&)>& body) {
  ui::StartToolkit(rt);
  Printer& printer = rt.printer();
  if (target.file.empty()) {
    const std::string port = ChosenPort(rt);
    if (port.empty()) {
      ui::ShowMessage(rt, {"No printer port chosen"});
      return PrintOutcome::kNotStarted;
    }
    PointChannelAt(printer, port);
    if (!CheckPrinterReady(rt, port)) {
      PointChannelAt(printer, ChosenPort(rt));
      return PrintOutcome::kNotStarted;
    }
    // The readiness menu may have changed the port.
    PointChannelAt(printer, ChosenPort(rt));
  } else {
    if (!printer.SetPrinterTo(target.file, UserTextEncoding())) {
      const int error = printer.error();
      PointChannelAt(printer, ChosenPort(rt));
      ui::ShowMessage(rt, {"Cannot create file " + target.file, Reason(error)});
      return PrintOutcome::kNotStarted;
    }
  }

  PrintJob job(rt, target.file);
  ScopeGuard point_back([&printer, &rt] { PointChannelAt(printer, ChosenPort(rt)); });
  {
    OutputSwitchesGuard switches(rt.switches());
    try {
      body(job);
    } catch (...) {
      // The run is ended without questions: the fault is on its way out.
      if (!printer.EndJob()) printer.AbandonJob();
      throw;
    }
    if (!job.failed_ && !printer.EndJob()) {
      if (job.to_file()) {
        job.ReportFileFailure();
      } else {
        FaultDialog(rt).OnPrinterNotReady();  // a spooler that refused the job
      }
    }
  }
  point_back.Run();
  return job.stopped() ? PrintOutcome::kStopped : PrintOutcome::kPrinted;
}

}  // namespace hal
