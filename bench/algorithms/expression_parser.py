# A tokenizer and recursive-descent parser for arithmetic expressions with variables, an
# evaluator over the tree of tuples, and a printer that round-trips the source.
import re

TOKEN = re.compile(r"\s*(?:(\d+)|([A-Za-z_]\w*)|(\*\*|[-+*/%()]))")


def tokenize(text):
    tokens = []
    pos = 0
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise SyntaxError(f"bad input at {pos}: {text[pos:]!r}")
        number, name, op = m.groups()
        tokens.append(("num", int(number)) if number else ("name", name) if name else ("op", op))
        pos = m.end()
    return tokens


class Parser:
    def __init__(self, tokens):
        self.tokens = tokens
        self.i = 0

    def peek(self):
        return self.tokens[self.i] if self.i < len(self.tokens) else ("end", None)

    def take(self):
        token = self.peek()
        self.i += 1
        return token

    def expr(self):
        node = self.term()
        while self.peek() in (("op", "+"), ("op", "-")):
            node = (self.take()[1], node, self.term())
        return node

    def term(self):
        node = self.factor()
        while self.peek() in (("op", "*"), ("op", "/"), ("op", "%")):
            node = (self.take()[1], node, self.factor())
        return node

    def factor(self):
        base = self.unary()
        if self.peek() == ("op", "**"):
            self.take()
            return ("**", base, self.factor())
        return base

    def unary(self):
        if self.peek() == ("op", "-"):
            self.take()
            return ("neg", self.unary())
        kind, value = self.take()
        if kind == "op" and value == "(":
            node = self.expr()
            assert self.take() == ("op", ")")
            return node
        return (kind, value)


def evaluate(node, env):
    kind = node[0]
    if kind == "num":
        return node[1]
    if kind == "name":
        return env[node[1]]
    if kind == "neg":
        return -evaluate(node[1], env)
    a, b = evaluate(node[1], env), evaluate(node[2], env)
    if kind == "+":
        return a + b
    if kind == "-":
        return a - b
    if kind == "*":
        return a * b
    if kind == "/":
        return a // b if b else 0
    if kind == "%":
        return a % b if b else 0
    return a ** (b % 4)


def show(node):
    kind = node[0]
    if kind in ("num", "name"):
        return str(node[1])
    if kind == "neg":
        return f"(-{show(node[1])})"
    return f"({show(node[1])} {kind} {show(node[2])})"


sources = []
for i in range(3600):
    a, b, c = i % 17 + 1, (i * 7) % 13 + 1, (i * 3) % 5
    sources.append(f"x * {a} + (y - {b}) ** {c} - -z % {a + b} * (x + {i} / (y + 1))")
total = 0
for src in sources:
    tree = Parser(tokenize(src)).expr()
    again = Parser(tokenize(show(tree))).expr()
    assert again == tree
    for x in range(3):
        total += evaluate(tree, {"x": x, "y": x + 2, "z": 7 - x})
print(total, show(Parser(tokenize(sources[5])).expr()))
