# contextlib against the host: contextmanager as manager and decorator, suppress, ExitStack, nullcontext, closing, redirect_stdout and the base classes.

import contextlib
from contextlib import contextmanager, suppress, ExitStack, closing, nullcontext, redirect_stdout
import io
@contextmanager
def cm(x):
    print('enter', x)
    try:
        yield x * 2
    finally:
        print('exit', x)
def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)

def case_1():
    with cm(1) as v: print(v)
    return (v)
show('with cm(1) as v: print(v); v', case_1)
@cm(3)
def decorated():
    print('inside')
    return 7
show('decorated()', lambda: (decorated()))
def case_2():
    with suppress(KeyError): {}['a']
    return ('ok')
show("with suppress(KeyError): {}['a']; 'ok'", case_2)
def case_3():
    with suppress(KeyError, IndexError): [][1]
    return ('ok')
show("with suppress(KeyError, IndexError): [][1]; 'ok'", case_3)
def case_4():
    es = ExitStack()
    es.callback(print, 'cb')
    es.close()
    return ('closed')
show("es = ExitStack(); es.callback(print, 'cb'); es.close(); 'closed'", case_4)
def case_5():
    es = ExitStack()
    v = es.enter_context(cm(5))
    es.close()
    return (v)
show('es = ExitStack(); v = es.enter_context(cm(5)); es.close(); v', case_5)
def case_6():
    with ExitStack() as es: es.push(lambda *a: True)
    1/0
    return ('swallowed')
show("with ExitStack() as es: es.push(lambda *a: True); 1/0; 'swallowed'", case_6)
def case_7():
    with nullcontext(5) as v: v
    return (v)
show('with nullcontext(5) as v: v; v', case_7)
def case_8():
    with nullcontext() as v: v
    return (v)
show('with nullcontext() as v: v; v', case_8)
class Res:
    def close(self): print('closed res')
def case_9():
    with closing(Res()) as r: type(r).__name__
    return ('ok')
show("with closing(Res()) as r: type(r).__name__; 'ok'", case_9)
buf = io.StringIO()
with redirect_stdout(buf):
    print('hidden')
show('buf.getvalue()', lambda: (buf.getvalue()))
@contextmanager
def bad():
    yield 1
    yield 2
def case_10():
    with bad(): pass
    return (1)
show('with bad(): pass; 1', case_10)
@contextmanager
def noyield():
    if False: yield
def case_11():
    with noyield(): pass
    return (1)
show('with noyield(): pass; 1', case_11)
@contextmanager
def catcher():
    try:
        yield
    except ValueError as e:
        print('caught', e)
def case_12():
    with catcher(): raise ValueError('v')
    return ('after')
show("with catcher(): raise ValueError('v'); 'after'", case_12)
show('contextlib.AbstractContextManager', lambda: (contextlib.AbstractContextManager))
show('contextlib.ContextDecorator', lambda: (contextlib.ContextDecorator))
def case_13():
    es = ExitStack()
    return (es.enter_context(5))
show('es = ExitStack(); es.enter_context(5)', case_13)
def case_14():
    with ExitStack() as es: es.pop_all()
    return ('popped')
show("with ExitStack() as es: es.pop_all(); 'popped'", case_14)
class Tracked(contextlib.ContextDecorator):
    def __enter__(self):
        print('tracked enter')
        return self
    def __exit__(self, *exc):
        print('tracked exit', exc[0])
        return False
@Tracked()
def work(x):
    return x + 1
show('work(1)', lambda: (work(1)))
class Own(contextlib.AbstractContextManager):
    pass
def case_15():
    with Own() as o: type(o).__name__
    return ('own')
show("with Own() as o: type(o).__name__; 'own'", case_15)
