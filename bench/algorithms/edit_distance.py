# Edit distance: Levenshtein by a two-row table, the longest common subsequence by a full table,
# and the closest words of a vocabulary to each query.


def levenshtein(a, b):
    previous = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        current = [i]
        for j, cb in enumerate(b, 1):
            current.append(min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (ca != cb)))
        previous = current
    return previous[-1]


def lcs(a, b):
    table = [[0] * (len(b) + 1) for _ in range(len(a) + 1)]
    for i in range(1, len(a) + 1):
        for j in range(1, len(b) + 1):
            if a[i - 1] == b[j - 1]:
                table[i][j] = table[i - 1][j - 1] + 1
            else:
                table[i][j] = max(table[i - 1][j], table[i][j - 1])
    return table[-1][-1]


syllables = ["ka", "ro", "mi", "te", "su", "na", "lo", "ve", "qu", "ix"]
vocabulary = []
for i in range(300):
    x = i * 7919 + 13
    word = ""
    for _ in range(2 + i % 4):
        word += syllables[x % 10]
        x //= 10
    vocabulary.append(word)
queries = [w[1:] + "e" for w in vocabulary[:60]]
total = 0
closest = []
for q in queries:
    best = min(vocabulary, key=lambda w: (levenshtein(q, w), w))
    closest.append(best)
    total += levenshtein(q, best)
common = sum(lcs(vocabulary[i] * 4, vocabulary[i + 1] * 4) for i in range(40))
print(total, common, closest[:4])
