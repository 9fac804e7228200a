# iter(callable, sentinel) compares with the sentinel on the left of ==, so its __eq__ decides.
class Always:
    def __eq__(self, other):
        return True


class Never:
    def __eq__(self, other):
        return False


calls = []
print(list(iter(lambda: calls.append(1) or len(calls), Always())), calls)
print(list(iter(lambda: calls.append(1) or len(calls), 3)), calls)
never = Never()
print(list(iter(lambda: never if len(calls) > 4 else calls.append(1) or len(calls), never)), calls)
