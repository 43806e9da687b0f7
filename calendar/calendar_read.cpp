/*
 * Brackets one form read with two cursor changes; the end line is fetched first because showing
 * the cursor overwrites it, and hiding puts it back.
 */
#include "calendar/calendar_read.h"

#include "runtime/forms/form_reader.h"
#include "runtime/screen/console.h"
#include "ui/video/direct_video.h"

namespace hal::calendar {

bool ReadWithCalendarCursor(Runtime& rt, const CalendarContext& c) {
  ScreenBuffer& screen = rt.console().screen();
  const int cursor_end = ui::CursorEndLine(screen);
  ui::SetCursorLines(screen, 0, c.cursor_bottom);
  const bool read = FormReader(rt).Read();
  ui::SetCursorLines(screen, 32, cursor_end);
  return read;
}

}  // namespace hal::calendar
