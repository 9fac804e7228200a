# except* over groups of thousands of members, nested: what each clause takes, and what leaves
# the statement when handlers raise again, keep the members' order and nesting as CPython does.
def summary(e):
    """A group as its class, message, member count and first and last two members."""
    if not isinstance(e, BaseExceptionGroup):
        return f'{type(e).__name__}({e.args[0]})'
    members = [summary(m) for m in e.exceptions[:2] + e.exceptions[-2:]]
    return [type(e).__name__, e.message, len(e.exceptions), members]


inner = ExceptionGroup('inner', [TypeError(i) if i % 3 else KeyError(i) for i in range(3000)])
g = ExceptionGroup('outer', [ValueError(i) if i % 2 else inner for i in range(20)] + [ValueError(i) for i in range(5000)])
for raise_again in (False, True):
    try:
        try:
            raise g
        except* ValueError as e:
            print('ValueError part', summary(e))
            if raise_again:
                raise
        except* KeyError as e:
            print('KeyError part', len(e.exceptions), summary(e.exceptions[0]))
    except BaseExceptionGroup as e:
        print('left', summary(e))
try:
    try:
        raise ExceptionGroup('many', [OSError(i) for i in range(20000)])
    except* OSError:
        raise RuntimeError('replaced')
except BaseException as e:
    print(type(e).__name__, summary(e), type(e.__context__).__name__, len(e.__context__.exceptions))
