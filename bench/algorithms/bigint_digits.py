# Big-int digit work: digit sums of factorials and powers, the Collatz lengths, Lychrel
# candidates by reverse-and-add, and the digits of e by a spigot on big integers.


def digit_sum(n):
    return sum(int(c) for c in str(n))


def reverse_add(n, steps):
    for _ in range(steps):
        n += int(str(n)[::-1])
        s = str(n)
        if s == s[::-1]:
            return True
    return False


def collatz(n, cache):
    path = []
    while n not in cache:
        path.append(n)
        n = n // 2 if n % 2 == 0 else 3 * n + 1
    length = cache[n]
    for m in reversed(path):
        length += 1
        cache[m] = length
    return length


def e_digits(count):
    scale = 10 ** (count + 10)
    total = term = scale
    k = 1
    while term:
        term //= k
        total += term
        k += 1
    return str(total)[:count]


f = 1
sums = []
for k in range(1, 700):
    f *= k
    if k % 50 == 0:
        sums.append(digit_sum(f))
print(sums)
print(digit_sum(2 ** 5000), digit_sum(3 ** 3000), len(str(7 ** 4000)))
print(sum(1 for n in range(1, 3000) if not reverse_add(n, 50)))
cache = {1: 1}
print(max(range(1, 60000), key=lambda n: collatz(n, cache)))
print(e_digits(1500)[-20:])
