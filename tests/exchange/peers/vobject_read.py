"""Reads a vCard file with vobject and prints each mapped value on a line
of its own, "NAME[;TYPES]: value", line breaks in values shown as \\n."""
import sys

import vobject


def show(name, value):
    print(f"{name}: {value}".replace("\r\n", "\\n").replace("\n", "\\n"))


with open(sys.argv[1], encoding="utf-8") as f:
    for card in vobject.readComponents(f.read()):
        print("CARD")
        for child in card.getChildren():
            types = ",".join(sorted(t.upper() for t in child.params.get("TYPE", [])))
            name = child.name + (";" + types if types else "")
            value = child.value
            if child.name == "N":
                value = "|".join([value.family, value.given, value.additional])
            elif child.name == "ADR":
                street = value.street if isinstance(value.street, list) else [value.street]
                value = "|".join(["/".join(street), value.city, value.region, value.code])
            elif isinstance(value, list):
                value = "|".join(value)
            show(name, value)
