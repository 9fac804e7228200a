# A str subclass's instance and a str enum member are strs on either side of `in`.
import enum


class Str(str):
    pass


class E(str, enum.Enum):
    A = 'c'


print(Str('c') in Str('bc'), Str('c') in 'bc', 'c' in Str('bc'), Str('z') in 'abc')
print(E.A in 'abc', E.A in Str('xc'), Str('') in '')
for needle in (1, [], None, b'a'):
    try:
        needle in 'a'
    except TypeError as e:
        print(e)
