"""Checks an installed quorvane end to end: run with the Python of a fresh environment that
has only the wheel installed. Prints one line and exits 0 when everything works."""

import asyncio
import sys

import quorvane


def lookup(city):
    return {"Oslo": 7, "Lima": 19}[city]


async def fetch(arg0):
    await asyncio.sleep(0)
    return arg0.upper()


PROGRAM = """
class Point:
    def __init__(self, x, y):
        self.x, self.y = x, y
    def __repr__(self):
        return f"Point({self.x}, {self.y})"

def squares(n):
    for i in range(n):
        yield i * i

async def twice(x):
    await asyncio.sleep(0.01)
    return 2 * x

async def main():
    return await asyncio.gather(twice(1), twice(2))

import asyncio
doubled = asyncio.run(main())
print(Point(1, 2), list(squares(4)), doubled, lookup(city="Lima"), fetch("hi"))
kept = {"a": [1, 2]}
"""


def main():
    interp = quorvane.Interpreter(tools={"lookup": lookup, "fetch": fetch})
    result = interp.execute(PROGRAM)
    assert result.ok, result.error
    assert result.stdout == "Point(1, 2) [0, 1, 4, 9] [2, 4] 19 HI\n", result.stdout

    async def run_async():
        return await interp.execute_async("print(lookup(city='Oslo') + len(kept['a']))")

    result = asyncio.run(run_async())
    assert result.stdout == "9\n", (result.stdout, result.error)

    copy = quorvane.Interpreter()
    copy.import_state(interp.export_state())
    assert copy.get_variable("kept") == {"a": [1, 2]}

    limited = quorvane.Interpreter(config=quorvane.Config(max_operations=1000))
    error = limited.execute("while True: pass").error
    assert isinstance(error, quorvane.LimitExceededError), error

    # Every None the binding hands out is a reference of its own: one it did not take would
    # drain None's count, which a host of another version than the headers' shows first.
    before = sys.getrefcount(None)
    nothing = interp.execute("y = None")
    config = quorvane.Config()
    for _ in range(10**5):
        assert nothing.error is None and interp.get_variable("y") is None
        assert config.max_execution_time is None
    assert abs(sys.getrefcount(None) - before) < 100, (before, sys.getrefcount(None))
    print(f"quorvane {quorvane.__version__}: smoke test passed")


if __name__ == "__main__":
    main()
