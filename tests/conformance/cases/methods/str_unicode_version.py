# Character properties follow Unicode 14.0, CPython 3.11's version: characters assigned in 15.0
# are unassigned, and those 15.0 made lowercase are still uncased.
for c in [0x10FC, 0xA7F2, 0xA7F3, 0xA7F4, 0xAB69, 0x0CF3, 0x0ECE, 0x11240, 0x1342F, 0x1D2C0, 0x1E030,
          0x1E4F0, 0x1E4F9, 0x31350, 0x323AF, 0x1F6DC, 0x1FAE8, 0x00AA, 0x02B0, 0x1D2C]:
    s = chr(c)
    print(hex(c), [s.isalpha(), s.isalnum(), s.isdigit(), s.isnumeric(), s.isupper(), s.islower(),
                   s.istitle(), s.isidentifier(), ("a" + s).isidentifier(), s.isprintable()],
          ascii(s.upper()), ascii(s.lower()), ascii(("A" + s).title()), ascii(s.encode("ascii", "namereplace")))
