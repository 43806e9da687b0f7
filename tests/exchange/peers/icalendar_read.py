"""Reads an iCalendar file with python3-icalendar and prints each event's
mapped values, one "NAME: value" line each (times in UTC)."""
import sys

import icalendar

with open(sys.argv[1], "rb") as f:
    calendar = icalendar.Calendar.from_ical(f.read())
for event in calendar.walk("VEVENT"):
    print("EVENT")
    for name in ("SUMMARY", "DESCRIPTION", "X-HALDOR-USER"):
        if name in event:
            print(f"{name}: {event[name]}".replace("\n", "\\n"))
    for name in ("DTSTART", "DTEND"):
        if name in event:
            print(f"{name}: {event.decoded(name).isoformat()}")
