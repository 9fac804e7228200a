"""Every interpreter starts from the same builtin names, shared by the process, and adds its own
names on top: what one run binds, shadows or interns is invisible to every other interpreter,
also when interpreters are made and run on many threads at once."""

import threading

import quorvane


def test_names_of_one_interpreter_are_not_seen_by_another():
    first, second = quorvane.Interpreter(), quorvane.Interpreter()
    assert first.execute("only_here = len([1, 2])\nValueError = 0\nEllipsis = 1").error is None
    result = second.execute("print(ValueError.__name__, Ellipsis)\nprint(only_here)")
    assert result.stdout == "ValueError Ellipsis\n"
    assert str(result.error) == "NameError: name 'only_here' is not defined (at line 2)"
    assert second.get_variable("only_here") is None and second.get_variable("ValueError") is None
    assert first.get_variable("ValueError") == 0
    assert first.state_keys() == ["only_here", "ValueError", "Ellipsis"]


def test_a_builtin_name_reads_as_its_builtin_until_bound_and_after_deletion():
    interp = quorvane.Interpreter()
    assert interp.get_variable("KeyError") is None
    result = interp.execute("KeyError = str\ndel KeyError\nprint(KeyError('k'), NotImplemented)")
    assert result.error is None and result.stdout == "'k' NotImplemented\n"
    assert interp.state_keys() == []


def test_many_names_in_one_run():
    names = [f"name_{i}" for i in range(20_000)]
    interp = quorvane.Interpreter()
    result = interp.execute("\n".join(f"{n} = {i}" for i, n in enumerate(names)) +
                            f"\nprint({names[-1]} + {names[0]})")
    assert result.error is None and result.stdout == "19999\n"
    assert interp.state_keys() == names
    assert interp.get_variable("name_12345") == 12345


# Names of the builtins, of the library sources and of the script's own, bound, deleted and bound
# again in an order that leaves holes: the module's names keep CPython's order.
REBOUND = "\n".join(
    ["import asyncio"] + [f"own_{i} = {i}" for i in range(40)] +
    ["data = loop = _ready = KeyError = wrapper = 1"] + [f"del own_{i}" for i in range(0, 40, 3)] +
    ["del data, KeyError", "own_0 = data = 2", "print(KeyError.__name__, data, loop, own_0, own_38)"])


def test_names_bound_deleted_and_bound_again_keep_cpythons_order():
    host = {}
    exec(REBOUND.replace("print(", "out = ("), host)
    interp = quorvane.Interpreter()
    result = interp.execute(REBOUND)
    assert result.error is None
    assert result.stdout == " ".join(map(str, host["out"])) + "\n"
    assert interp.state_keys() == [k for k in host if not k.startswith("_") and k != "out"]


def test_interpreters_made_and_run_on_many_threads():
    failures = []

    def work(t):
        for i in range(100):
            interp = quorvane.Interpreter()
            result = interp.execute(
                f"v{t}_{i} = sorted([{i}, {t}, -1])\ntry:\n    int('x')\n"
                "except ValueError as e:\n    print(type(e).__name__, len(str(e)))")
            if result.error is not None or result.stdout != "ValueError 43\n":
                failures.append((t, i, result.stdout, result.error))
            elif interp.state_keys() != [f"v{t}_{i}"]:
                failures.append((t, i, interp.state_keys()))

    threads = [threading.Thread(target=work, args=(t,)) for t in range(8)]
    for th in threads:
        th.start()
    for th in threads:
        th.join()
    assert failures == []
