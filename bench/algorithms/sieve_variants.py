# Sieves: Eratosthenes over a bytearray, the smallest-prime-factor sieve, Euler's totient
# sieve, a sieve of divisor counts, and prime gaps from the sieve's list.


def primes_bytearray(n):
    flags = bytearray([1]) * (n + 1)
    flags[0] = flags[1] = 0
    for p in range(2, int(n ** 0.5) + 1):
        if flags[p]:
            flags[p * p::p] = bytes(len(range(p * p, n + 1, p)))
    return [i for i in range(n + 1) if flags[i]]


def smallest_factor(n):
    spf = list(range(n + 1))
    for p in range(2, int(n ** 0.5) + 1):
        if spf[p] == p:
            for m in range(p * p, n + 1, p):
                if spf[m] == m:
                    spf[m] = p
    return spf


def totients(n):
    phi = list(range(n + 1))
    for p in range(2, n + 1):
        if phi[p] == p:
            for m in range(p, n + 1, p):
                phi[m] -= phi[m] // p
    return phi


def divisor_counts(n):
    counts = [0] * (n + 1)
    for d in range(1, n + 1):
        for m in range(d, n + 1, d):
            counts[m] += 1
    return counts


ps = primes_bytearray(600000)
print(len(ps), ps[-3:])
gaps = [b - a for a, b in zip(ps, ps[1:])]
print(max(gaps), gaps.count(2))
spf = smallest_factor(200000)
print(sum(spf[100000:100100]))
phi = totients(200000)
print(sum(phi) % 1000000007)
dc = divisor_counts(100000)
print(max(range(len(dc)), key=dc.__getitem__))
