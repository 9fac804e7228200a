# str.count of one character and of longer text, over windows and non-ASCII text; splits into
# more parts than a small split holds, with and without a separator, ASCII or not.
texts = ['alpha-beta-gamma-delta', 'ééa-aé-a', '', 'aaaa', 'a' * 40 + '-' * 3]
for t in texts:
    print(t.count('a'), t.count('é'), t.count('-'), t.count('aa'), t.count(''),
          t.count('a', 2), t.count('a', -5, -1), t.count('a', 100))
    print(t.split('-'), t.split('-', 1), t.rsplit('-', 2), t.split('a'))
long = ' '.join(str(i) for i in range(20))
print(long.split(), long.split(' '), long.rsplit(None, 3), len(long.split('1')))
print('x\u00e9 y\u2003z  w'.split(), 'a\nb\r\nc\n'.splitlines(), ('é-' * 12).split('-'))
