# BLAKE2 with its parameters, the SHAKE digests, hashlib.new's names and the algorithm sets.
import hashlib

data = [b'', b'abc', bytes(range(256)) * 3, b'x' * 127, b'x' * 128, b'x' * 129, b'y' * 64, b'y' * 65]
for f in (hashlib.blake2b, hashlib.blake2s):
    for d in data:
        print(f.__name__, len(d), f(d).hexdigest())
        print(' keyed', f(d, key=b'k' * 7).hexdigest(), f(d, key=b'K' * (64 if f is hashlib.blake2b else 32)).hexdigest()[:16])
    h = f(b'abc', digest_size=20, key=b'key', salt=b'salt', person=b'me', fanout=2, depth=3,
          leaf_size=4096, node_offset=5, node_depth=1, inner_size=16, last_node=True)
    print(h.hexdigest(), h.digest(), h.name, h.digest_size, h.block_size)
    print(h.SALT_SIZE, h.PERSON_SIZE, h.MAX_KEY_SIZE, h.MAX_DIGEST_SIZE)
    c = h.copy()
    c.update(b'more')
    print(c.hexdigest(), h.hexdigest(), type(h).__name__)
    for kw in [dict(digest_size=0), dict(digest_size=65), dict(digest_size=1.5), dict(key=b'x' * 65),
               dict(key='abc'), dict(salt=b'x' * 17), dict(person=b'x' * 17), dict(fanout=256),
               dict(depth=0), dict(leaf_size=2**32), dict(leaf_size=-1), dict(leaf_size=1.0),
               dict(node_offset=2**64), dict(node_offset=2**48), dict(node_offset=-1),
               dict(node_depth=256), dict(inner_size=65), dict(foo=1), dict(data=b'x'),
               dict(last_node=[1]), dict(digest_size=2**40), dict(usedforsecurity=False)]:
        try:
            print(kw, f(b'abc', **kw).hexdigest()[:16])
        except Exception as e:
            print(kw, type(e).__name__, e)
for bad in [(b'a', b'b'), ('a',), (1,)]:
    try:
        hashlib.blake2b(*bad)
    except Exception as e:
        print(type(e).__name__, e)

for f in (hashlib.shake_128, hashlib.shake_256):
    h = f(b'abc')
    print(h.name, h.digest_size, h.block_size, type(h).__name__, h.hexdigest(0), h.hexdigest(5))
    print(h.digest(40), len(h.hexdigest(1000)))
    c = h.copy()
    c.update(b'd')
    print(c.hexdigest(8), h.hexdigest(8))
    for args in [(), (1.5,), ('a',), (10, 1), (True,), (-1,)]:
        for m in ('digest', 'hexdigest'):
            try:
                print(m, args, getattr(h, m)(*args))
            except Exception as e:
                print(m, args, type(e).__name__, e)

print(hashlib.new('blake2b', b'a', digest_size=8).hexdigest())
print(hashlib.new('blake2s', data=b'a', key=b'k').hexdigest())
print(hashlib.new('shake_256', b'x').hexdigest(7))
for name in ['md5', 'MD5', 'sha-256', 'SHA256', 'sha512_256', 'SHA512-256', 'sha3-256', 'SHA3_256',
             'shake128', 'SHAKE128', 'blake2b512', 'BLAKE2B', 'sha384', 'SHA1', 'whirlpool', 'md4']:
    try:
        h = hashlib.new(name, b'a')
        print(name, h.name, h.hexdigest(4) if 'shake' in h.name else h.hexdigest()[:8])
    except ValueError as e:
        print(name, e)
print(sorted(hashlib.algorithms_guaranteed))
print(sorted(hashlib.algorithms_guaranteed - hashlib.algorithms_available))
# OpenSSL's own BLAKE2 names give plain HASH values without parameters.
h = hashlib.new('blake2b512', b'x')
print(type(h).__name__, h.name, h.digest_size, h.block_size, h.hexdigest()[:16], repr(h).split(' object')[0])
c = h.copy(); c.update(b'y'); print(c.hexdigest()[:16], hasattr(h, 'SALT_SIZE'))
s = hashlib.new('BLAKE2s256'); print(type(s).__name__, s.name, s.hexdigest()[:16])
print(hashlib.blake2b.SALT_SIZE, hashlib.blake2s.PERSON_SIZE, hashlib.blake2b.MAX_DIGEST_SIZE,
      hashlib.blake2s.MAX_KEY_SIZE)
