# A comprehension in a class body sees class variables only in its first iterable.
class C:
    v = [1, 2]
    w = [t * 2 for t in v]
    try:
        z = [v for _ in range(2)]
    except NameError as e:
        print("NameError", e)


print(C.w)
