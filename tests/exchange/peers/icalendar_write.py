"""Writes a calendar with python3-icalendar, the way another program would:
a weekly series in a named time zone with one date left out, and a
whole-day event."""
from datetime import date, datetime, timedelta, timezone

import icalendar

calendar = icalendar.Calendar()
calendar.add("prodid", "-//peer//EN")
calendar.add("version", "2.0")
series = icalendar.Event()
series.add("uid", "series@peer")
series.add("summary", "Standup, daily; \"short\"")
series.add("dtstart", datetime(2024, 3, 4, 14, 0, tzinfo=timezone.utc))
series.add("dtend", datetime(2024, 3, 4, 14, 15, tzinfo=timezone.utc))
series.add("rrule", {"freq": "weekly", "count": 4})
series.add("exdate", datetime(2024, 3, 11, 14, 0, tzinfo=timezone.utc))
series.add("description", "Room 2\nBring notes")
calendar.add_component(series)
day = icalendar.Event()
day.add("uid", "day@peer")
day.add("summary", "Holiday")
day.add("dtstart", date(2024, 5, 1))
day.add("dtend", date(2024, 5, 1) + timedelta(days=1))
calendar.add_component(day)
sys_out = calendar.to_ical().decode("utf-8")
print(sys_out, end="")
