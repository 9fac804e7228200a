# sub and subn that replace nothing give an exact str or bytes back as it is; a subclass, a
# bytearray or a memoryview gives a new str or bytes.
import re
import string

text = "caf\xe9 " * 300
data = b"abc" * 300
print(re.sub("z", "y", text) is text, re.subn("z", "y", text)[0] is text,
      re.sub("z", "y", text, count=-1) is text, re.sub(b"z", b"y", data) is data,
      re.sub("z", lambda m: "y", text) is text, re.compile("z").sub("", text) is text)
print(re.sub("\xe9", "e", text) is text, re.sub("\xe9", "e", text)[:10])


class S(str):
    pass


for given in [S("abc"), bytearray(b"abc"), memoryview(b"abc")]:
    pattern = "z" if isinstance(given, str) else b"z"
    out = re.sub(pattern, pattern, given)
    print(type(out).__name__, out, re.subn(pattern, pattern, given, count=-1))
print(string.Template(text).substitute() is text, string.Template("$a!").substitute(a=text) == text + "!")
