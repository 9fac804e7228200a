# Item stores and augmented item stores on lists by int index: numbers over numbers, other
# values, negative and bool indexes, and a right side that resizes or rebinds the list first.


def run():
    a = [1, 2.5, 'x', None, 2 ** 70]
    a[0] += 1
    a[1] *= 2
    a[-5] -= 0.5
    a[2] += 'y'
    a[4] += 1
    a[True] /= 2
    a[3] = 7
    a[-1] = 3.0
    print(a)

    def grow():
        a.extend([0] * 100)
        return 1

    def shrink():
        a.clear()
        return 1

    a[0] += grow()
    print(len(a), a[:3])
    try:
        a[0] += shrink()
    except IndexError as e:
        print('IndexError', e)
    print(a)
    b = [1, 2]
    try:
        b[2] += 1
    except IndexError as e:
        print('IndexError', e)
    try:
        b[0] += 'z'
    except TypeError as e:
        print('TypeError', e)
    c = [0, 0]
    c[0] += (c := [5, 5])[1]
    print(c)
    grid = [[0.0] * 3 for _ in range(3)]
    for i in range(3):
        for j in range(3):
            grid[i][j] += i * 0.5 + j
            grid[j][i] = grid[i][j] * 2
    print(grid)


run()
