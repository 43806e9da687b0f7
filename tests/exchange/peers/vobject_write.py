"""Writes one vCard 3.0 with vobject, the way another address book would."""
import vobject

card = vobject.vCard()
card.add("n").value = vobject.vcard.Name(family="Ødegård", given="Åse", additional="K")
card.add("fn").value = "Åse K Ødegård"
card.add("org").value = ["Fjord, \"Nord\" AS", "Research"]
card.add("title").value = "Chief"
work = card.add("adr")
work.value = vobject.vcard.Address(street="Strandgata 5", city="Bergen", region="HO", code="5013", country="Norway")
work.type_param = "WORK"
home = card.add("adr")
home.value = vobject.vcard.Address(street=["Lia 2", "Leil. 3"], city="Os", code="5200")
home.type_param = "HOME"
for types, number in ((["WORK", "VOICE"], "+1 617 555 0100 x77"), (["HOME"], "617.555.0102"),
                      (["WORK", "FAX"], "(617) 555-0101")):
    tel = card.add("tel")
    tel.value = number
    tel.type_paramlist = types
card.add("email").value = "ase@example.org"
card.add("note").value = "First line; with, marks\nSecond line"
print(card.serialize(), end="")
