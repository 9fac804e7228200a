# Equal text and bytes constants of one source are one object, whether they sit in one
# function, in two, at module level or come out of folding; texts built at run time are new.
x = 'éx'; y = 'éx'
a = 'hello world'


def f():
    return 'hello world'


def g():
    return 'hello world', 'éx', b'\x00b'


def h(s):
    return s + 'c'


print(x is y, 'ab' is 'ab', a is f(), f() is g()[0], g()[1] is x, g()[2] is b'\x00b')
print('a' + 'b' is 'ab', 'ab' * 2 is 'abab', ('x y',)[0] is 'x y', -1 is -1)
print(''.join(['a', 'b']) is 'ab', h('ab') is 'abc', 'abc'[1:] is 'bc', str(a) is a)
print([s is 'hello world' for s in ['hello world', 'hello ' + 'world']])
