"""A typed host program: tools of each kind, limits, and the result read back. It passes
`mypy --strict`."""

import asyncio
from collections.abc import Callable

import quorvane
from quorvane import Config, Interpreter, Tool


def lookup(city: str) -> int:
    """A sync tool: sandboxed code calls it with keyword arguments, `lookup(city="Oslo")`."""
    return {"Oslo": 7, "Lima": 19}.get(city, 0)


async def forecast(city: str, days: int = 1) -> list[int]:
    """An async tool: it runs on the host's event loop; the sandbox sees its result."""
    await asyncio.sleep(0)
    return [lookup(city) + day for day in range(days)]


def checksum(arg0: str) -> int:
    """A positional argument reaches a tool as `arg0` (then `arg1`, ...)."""
    return sum(map(ord, arg0)) % 256


tools = {"lookup": lookup, "forecast": forecast}
interp = Interpreter(tools=tools, config=Config(max_operations=100_000, max_execution_time=5.0))
# A mapping that mixes functions and Tool objects needs its type spelled out (or to be written
# inline in the call): left to inference, its values would be `object`.
mixed: dict[str, Callable[..., object] | Tool] = {
    "lookup": lookup,
    "checksum": Tool(checksum, parallelizable=True),
}

result = interp.execute("temps = {c: lookup(city=c) for c in ['Oslo', 'Lima']}\nprint(temps)")
print(result.stdout, end="")
temps: object = interp.get_variable("temps")
print("read back:", temps)


async def main() -> None:
    result = await interp.execute_async("print(forecast(city='Lima', days=3))")
    print(result.stdout, end="")
    second = Interpreter(tools=mixed)
    print(second.execute("print(checksum('abc'), lookup(city='Oslo'))").stdout, end="")


asyncio.run(main())

error = interp.execute("lookup('Oslo')").error
assert isinstance(error, quorvane.SandboxError)
print("a positional call:", error)
