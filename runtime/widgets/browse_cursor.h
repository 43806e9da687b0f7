// What the table browser needs from a work area: moving the record pointer
// over the records that are visible (in the controlling order, past
// filtered-out records and, under SET DELETED ON, deleted ones) and telling
// where it stands. The work areas adapt themselves to it; tests use an
// in-memory stand-in.
//
// The movements behave as the language's own commands do:
//   Skip(1) on the last visible record  -> end of file (Eof() true; the
//                                          pointer stands past the last record)
//   Skip(-1) on the first visible record -> Bof() true, pointer stays on it
//   Skip(-1) at end of file              -> the last visible record
//   GoTop()/GoBottom() on an empty table -> Eof() and Bof() true
// The browser only ever steps one record at a time and jumps with
// GoTop(), GoBottom() and GoTo(): it never counts or scans the table, so a
// table of any size costs what the window shows.
#ifndef HALDOR_RUNTIME_WIDGETS_BROWSE_CURSOR_H_
#define HALDOR_RUNTIME_WIDGETS_BROWSE_CURSOR_H_

namespace hal {

class BrowseCursor {
 public:
  virtual ~BrowseCursor() = default;

  // SKIP n: moves n visible records forward (backward for n < 0), stopping
  // at the ends as described above. Clears Bof() and Eof() first.
  virtual void Skip(long n) = 0;
  // GO TOP, GO BOTTOM: the first and the last visible record.
  virtual void GoTop() = 0;
  virtual void GoBottom() = 0;
  // GOTO n: record number n, visible or not (the browser only returns to
  // records it has seen).
  virtual void GoTo(long record) = 0;

  // EOF(), BOF(), RECNO().
  virtual bool Eof() const = 0;
  virtual bool Bof() const = 0;
  virtual long RecNo() const = 0;

  // Whether the current record would be reached by movement now: it passes
  // the filter and is not hidden as deleted. False at end of file. The
  // browser asks after its user function ran, which may have changed the
  // record, the filter or the order.
  virtual bool Visible() const = 0;

  // Bracket a run of moves that waits for nothing (the moves of one key,
  // the redraw of the window): a cursor over a shared table checks it for
  // other users' changes once for the run and reads each record once. The
  // browser never waits for a key or calls its user function in between.
  virtual void BeginReads() {}
  virtual void EndReads() {}
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_WIDGETS_BROWSE_CURSOR_H_
