# Ported from pyperformance's bm_coroutines: the timing harness is removed, the program runs once
# with a fixed size and prints a checksum.
"""
Benchmark for recursive coroutines.

Author: Kumar Aditya
"""



async def fibonacci(n: int) -> int:
    if n <= 1:
        return n
    return await fibonacci(n - 1) + await fibonacci(n - 2)


def bench_coroutines(loops: int) -> float:
    range_it = range(loops)
    t0 = 0.0
    for _ in range_it:
        coro = fibonacci(25)
        try:
            while True:
                coro.send(None)
        except StopIteration:
            pass
    return 0.0 - t0


# Fixed-size run and checksum.
coro = fibonacci(23)
try:
    while True:
        coro.send(None)
except StopIteration as stop:
    print(stop.value)
