// What every command of the record screen works with: the run time, the
// contact table's record pointer and the heap preconditioner whose call
// count lasts the whole run.
#ifndef HALDOR_APP_RECORD_CONTEXT_H_
#define HALDOR_APP_RECORD_CONTEXT_H_

namespace hal {

class ContactCursor;
class Runtime;

namespace ui {
class HeapPreconditioner;
}  // namespace ui

struct RecordContext {
  Runtime& rt;
  ContactCursor& contacts;
  ui::HeapPreconditioner& heap;
};

}  // namespace hal

#endif  // HALDOR_APP_RECORD_CONTEXT_H_
