"""A host program: runs a small sandboxed script with a host tool and reads a variable back."""

import quorvane


def lookup(city):
    """A host tool the sandboxed code may call by name."""
    return {"Oslo": 7, "Lima": 19}.get(city, 0)


interp = quorvane.Interpreter(tools={"lookup": lookup}, config=quorvane.Config(max_operations=100_000))
result = interp.execute(
    """
temps = {city: lookup(city=city) for city in ["Oslo", "Lima"]}
for city, degrees in temps.items():
    print(f"{city:>5}: {degrees:3d} C")
total = temps["Oslo"] + temps["Lima"]
"""
)
print(result.stdout, end="")
print("total read back by the host:", interp.get_variable("total"))
print("a refused run:", interp.execute("open('/etc/passwd')").error)
print("a failing run:", interp.execute("1 / 0").error)
