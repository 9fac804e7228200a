# Word frequencies with Counter, defaultdict and sorting, over generated prose.
from collections import Counter, defaultdict

vocabulary = ("the quick brown fox jumps over a lazy dog while agents parse logs and "
              "write reports about data models tools tests errors retries and results").split()
sentences = []
for i in range(6000):
    words = [vocabulary[(i * 7 + k * 13) % len(vocabulary)] for k in range(12)]
    words[0] = words[0].capitalize()
    sentences.append(" ".join(words) + ("." if i % 4 else "!"))
text = " ".join(sentences)

for _ in range(2):
    tokens = [w.strip(".,!?").lower() for w in text.split()]
    counts = Counter(tokens)
    by_length = defaultdict(list)
    for word in counts:
        by_length[len(word)].append(word)
    bigrams = Counter(zip(tokens, tokens[1:]))
    first_letters = Counter(w[0] for w in tokens)
    index = {}
    for pos, word in enumerate(tokens):
        index.setdefault(word, []).append(pos)
top = counts.most_common(5)
longest = max(by_length)
print(top, sorted(by_length[longest]), bigrams.most_common(3), first_letters.most_common(4),
      len(index["the"]), sum(counts.values()))
