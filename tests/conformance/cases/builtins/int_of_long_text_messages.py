# int() of a text it cannot read shows the first 200 characters of its repr, as CPython does, for
# str and bytes, quoted as the whole text would be.
for v in ['a' * 300, 'x\xe9' * 150, "'" * 250, "'\"" * 120, '\U0001F600' * 201, 'a\n' * 150, '12_', '  7  ', '\u0661\u0662']:
    for conv in (int, lambda t: int(t.encode('utf-8', 'surrogatepass'))):
        try:
            print(conv(v))
        except ValueError as e:
            print(e)
try:
    float('a' * 250)
except ValueError as e:
    print(len(str(e)))
print(int(b' 12 '), int(bytearray(b'-0x1f'), 0), float(b' 1e3 '), float('\u0661.5'))
