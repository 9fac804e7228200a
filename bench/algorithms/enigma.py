# An Enigma-like rotor cipher: three stepping rotors with notches, a reflector and a plugboard;
# encrypting twice with the same start gives the text back.
import string

ALPHABET = string.ascii_uppercase
ROTORS = [
    ("EKMFLGDQVZNTOWYHXUSPAIBRCJ", "Q"),
    ("AJDKSIRUXBLHWTMCQGZNPYFVOE", "E"),
    ("BDFHJLCPRTXVZNYEIWGAKMUSQO", "V"),
]
REFLECTOR = "YRUHQSLDPXNGOKMIEBFZCWVJAT"


class Rotor:
    def __init__(self, wiring, notch, position):
        self.forward = [ALPHABET.index(c) for c in wiring]
        self.backward = [0] * 26
        for i, c in enumerate(self.forward):
            self.backward[c] = i
        self.notch = ALPHABET.index(notch)
        self.position = position

    def at_notch(self):
        return self.position == self.notch

    def step(self):
        self.position = (self.position + 1) % 26

    def encode_forward(self, c):
        return (self.forward[(c + self.position) % 26] - self.position) % 26

    def encode_backward(self, c):
        return (self.backward[(c + self.position) % 26] - self.position) % 26


class Machine:
    def __init__(self, start, plugs):
        self.rotors = [Rotor(w, n, ALPHABET.index(s)) for (w, n), s in zip(ROTORS, start)]
        self.plugboard = list(range(26))
        for pair in plugs.split():
            a, b = ALPHABET.index(pair[0]), ALPHABET.index(pair[1])
            self.plugboard[a], self.plugboard[b] = b, a
        self.reflector = [ALPHABET.index(c) for c in REFLECTOR]

    def step(self):
        left, middle, right = self.rotors
        if middle.at_notch():
            middle.step()
            left.step()
        elif right.at_notch():
            middle.step()
        right.step()

    def press(self, letter):
        self.step()
        c = self.plugboard[ALPHABET.index(letter)]
        for rotor in reversed(self.rotors):
            c = rotor.encode_forward(c)
        c = self.reflector[c]
        for rotor in self.rotors:
            c = rotor.encode_backward(c)
        return ALPHABET[self.plugboard[c]]

    def encrypt(self, text):
        return "".join(self.press(ch) for ch in text if ch in ALPHABET)


plain = ("THEQUICKBROWNFOXJUMPSOVERTHELAZYDOG" * 3000).upper()
cipher = Machine("AQZ", "AB CD EF GH").encrypt(plain)
back = Machine("AQZ", "AB CD EF GH").encrypt(cipher)
counts = {}
for ch in cipher:
    counts[ch] = counts.get(ch, 0) + 1
print(back == plain, cipher[:40], sorted(counts.items())[:3])
