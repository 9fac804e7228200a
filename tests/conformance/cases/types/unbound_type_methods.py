# Methods of builtin types called unbound: bool inherits all but its repr and bitwise operators
# from int, which take any int; a receiver of another type is refused in the words of a slot
# wrapper or of a method descriptor.
def show(call):
    try:
        print(repr(call()))
    except Exception as e:
        print(type(e).__name__, e)


for call in [
    lambda: bool.__pow__(2, 5), lambda: bool.__add__(2, 3), lambda: bool.__neg__(3),
    lambda: bool.bit_length(7), lambda: bool.__hash__(5), lambda: bool.__eq__(1, 1),
    lambda: bool.__str__(5), lambda: bool.__format__(5, ""), lambda: bool.__index__(5),
    lambda: bool.__int__(5), lambda: bool.__lt__(2, 3), lambda: bool.__and__(True, False),
    lambda: bool.__and__(2, 3), lambda: bool.__or__(2, 3), lambda: bool.__xor__(6, 3),
    lambda: bool.__rand__(True, 3), lambda: bool.__repr__(5), lambda: int.__add__(True, 2),
    lambda: int.__pow__(2, 5), lambda: float.__add__(1, 2.0), lambda: list.__len__(()),
    lambda: list.append((), 1), lambda: str.upper(5), lambda: dict.keys([]),
]:
    show(call)
