# Comparisons whose right operand is a text, bytes or big-number literal, in a function body,
# as values and as tests: builtin operands, an instance whose dunders answer or record the
# call, a subclass of str, and a local read before it is bound.
class Loud:
    def __eq__(self, other):
        print("eq", repr(other))
        return "yes"

    def __contains__(self, item):
        return True

    def __lt__(self, other):
        return NotImplemented


class Text(str):
    def __eq__(self, other):
        return "text-eq"

    __hash__ = str.__hash__


def compare(x):
    out = [x == "rush", x != "rush", x == b"ab", x == 123456789012345678901234567890]
    out.append("yes" if x == "rush" else "no")
    try:
        out.append(x in "aeiou")
    except TypeError as e:
        out.append(str(e))
    try:
        out.append(x < "m")
    except TypeError as e:
        out.append(str(e))
    return out


for value in ["rush", "a", "", "aeiou", b"ab", 123456789012345678901234567890, 3, None, Loud(), Text("rush")]:
    print(type(value).__name__, compare(value))


def unbound():
    try:
        if y == "x":
            pass
    except UnboundLocalError as e:
        print(e)
    y = 1


unbound()
print(sum(1 for ch in "The quick brown fox" if ch in "aeiou"), [c for c in "a-b=c" if c not in "-="])
