// CTRLW and KBDESC: hot-key procedures that make F10 act as Ctrl-W (save
// and leave) or as Esc (leave) in the forms and lists that bind it.
#ifndef HALDOR_UI_INPUT_HOT_KEY_STUFFERS_H_
#define HALDOR_UI_INPUT_HOT_KEY_STUFFERS_H_

namespace hal {
class Runtime;
struct HotKeyContext;
}  // namespace hal

namespace hal::ui {

// CTRLW: queues Ctrl-W (23). The context is not used.
void QueueCtrlW(Runtime& rt, const HotKeyContext& context);

// KBDESC: queues Esc (27). The context is not used.
void QueueEsc(Runtime& rt, const HotKeyContext& context);

// SET KEY key TO CTRLW / KBDESC.
void BindKeyToCtrlW(Runtime& rt, int key);
void BindKeyToEsc(Runtime& rt, int key);

}  // namespace hal::ui

#endif  // HALDOR_UI_INPUT_HOT_KEY_STUFFERS_H_
