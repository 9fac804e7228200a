# Big-int sequences: Fibonacci numbers, factorials, Catalan numbers by the recurrence, digits of
# pi by a spigot, and Collatz runs on big starting values.


def fib(n):
    a, b = 0, 1
    for _ in range(n):
        a, b = b, a + b
    return a


def catalan(n):
    c = 1
    for k in range(n):
        c = c * 2 * (2 * k + 1) // (k + 2)
    return c


def pi_digits(count):
    q, r, t, k, n, l = 1, 0, 1, 1, 3, 3
    digits = []
    while len(digits) < count:
        if 4 * q + r - t < n * t:
            digits.append(n)
            q, r, t, k, n, l = 10 * q, 10 * (r - n * t), t, k, (10 * (3 * q + r)) // t - 10 * n, l
        else:
            q, r, t, k, n, l = q * k, (2 * q + r) * l, t * l, k + 1, (q * (7 * k + 2) + r * l) // (t * l), l + 2
    return digits


def collatz_steps(x):
    steps = 0
    while x != 1:
        x = x // 2 if x % 2 == 0 else 3 * x + 1
        steps += 1
    return steps


f = fib(100000)
fact = 1
for i in range(2, 3000):
    fact *= i
digits = pi_digits(1200)
steps = sum(collatz_steps(3 ** 60 + i) for i in range(1600))
print(f % 1000000007, fact.bit_length(), catalan(1500) % 998244353, sum(digits), steps)
