# Prime sieves: Eratosthenes with slice assignment over [True] * n, a segmented sieve, the
# trial-division test on a range, and Goldbach partitions of even numbers.


def sieve(n):
    flags = [True] * (n + 1)
    flags[0] = flags[1] = False
    for p in range(2, int(n ** 0.5) + 1):
        if flags[p]:
            flags[p * p::p] = [False] * len(range(p * p, n + 1, p))
    return [i for i, f in enumerate(flags) if f]


def segmented(lo, hi, base):
    flags = [True] * (hi - lo)
    for p in base:
        if p * p >= hi:
            break
        start = max(p * p, (lo + p - 1) // p * p)
        for m in range(start, hi, p):
            flags[m - lo] = False
    return [lo + i for i, f in enumerate(flags) if f]


def is_prime(n):
    if n < 2:
        return False
    if n % 2 == 0:
        return n == 2
    d = 3
    while d * d <= n:
        if n % d == 0:
            return False
        d += 2
    return True


primes = sieve(2000000)
prime_set = set(primes[:5000])
window = segmented(10 ** 9, 10 ** 9 + 20000, primes)
tested = sum(1 for n in range(10 ** 6, 10 ** 6 + 4000) if is_prime(n))
goldbach = sum(1 for n in range(4, 3000, 2) for p in primes[:430] if p <= n // 2 and n - p in prime_set)
print(len(primes), primes[-1], len(window), tested, goldbach)
