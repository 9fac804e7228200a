# bound methods of builtin values stored and passed around
d = {'b': 2, 'a': 1}
get = d.get
print(sorted(d, key=get), [d.__getitem__(k) for k in 'ab'])
words = ['x', 'yy']
lens = [len(w) for w in words]
push = words.append
for w in 'zw':
    push(w)
print(words, lens)
s = set()
add = s.add
[add(i % 3) for i in range(10)]
print(s)
join = '-'.join
print(join(['a', 'b']), join('xyz'))
fmt = '{}={}'.format
print([fmt(k, v) for k, v in sorted(d.items())])
cnt = 'banana'.count
print(cnt('a'), cnt('an'))
up = str.upper
print([up(c) for c in ['a']])
pop = words.pop
print(pop(), pop(0), words)
ins = words.insert
ins(0, 'first')
print(words)
ext = words.extend
ext(range(2))
print(words)
srt = words.sort
try:
    srt()
except TypeError as e:
    print(e)
rm = words.remove
rm(0)
print(words)
clear = words.clear
clear()
print(words)
