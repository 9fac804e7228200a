import contextlib
import io


class Upper(io.StringIO):
    def write(self, s):
        return super().write(s.upper())


u = Upper()
print('hello', 'there', file=u)
u.writelines(['a\n', 'b\n'])
print(repr(u.getvalue()), u.tell())
print(type(u).__name__, isinstance(u, io.StringIO), issubclass(Upper, io.StringIO))
print(type(io.StringIO()) is io.StringIO, io.StringIO, repr(u)[:21])
with contextlib.redirect_stdout(u):
    print('redirected')
print(repr(u.getvalue()))
u.seek(0)
print([line for line in u][:2], u.readline() == '')


class Log(io.StringIO):
    def __init__(self, name, initial=''):
        super().__init__(initial)
        self.name = name
        self.writes = 0

    def write(self, s):
        self.writes += 1
        return super().write(s)


log = Log('main', 'seed')
print(log.name, repr(log.read()), log.writes)
with log as f:
    print(f is log, f.write('x'), log.writes, repr(log.getvalue()))
print(log.closed)
try:
    log.write('y')
except ValueError as e:
    print('ValueError', e)

plain = Upper('start\n')
print(repr(plain.read()), plain.seek(0), plain.readlines())
plain.truncate(0)
print(repr(plain.getvalue()), Upper(newline='').closed)
try:
    Upper(5)
except TypeError as e:
    print('TypeError', e)
print(hash(u) == hash(u), u == u, u != Upper())
