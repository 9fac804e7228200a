# Greedy and sorting code: interval scheduling and merging by sorted(key=...), the activity
# selection, meeting rooms by a heap, and the two-pointer pair counts of a sorted list.
import heapq


def make_intervals(n):
    return [((i * 37) % 5000, (i * 37) % 5000 + (i * 13) % 97 + 1) for i in range(n)]


def merge_intervals(intervals):
    out = []
    for s, e in sorted(intervals):
        if out and s <= out[-1][1]:
            out[-1] = (out[-1][0], max(out[-1][1], e))
        else:
            out.append((s, e))
    return out


def max_non_overlapping(intervals):
    count, end = 0, -1
    for s, e in sorted(intervals, key=lambda iv: iv[1]):
        if s >= end:
            count += 1
            end = e
    return count


def rooms(intervals):
    heap = []
    for s, e in sorted(intervals):
        if heap and heap[0] <= s:
            heapq.heapreplace(heap, e)
        else:
            heapq.heappush(heap, e)
    return len(heap)


def pairs_below(values, limit):
    values = sorted(values)
    i, j, count = 0, len(values) - 1, 0
    while i < j:
        if values[i] + values[j] < limit:
            count += j - i
            i += 1
        else:
            j -= 1
    return count


iv = make_intervals(40000)
print(len(merge_intervals(iv)), max_non_overlapping(iv), rooms(iv))
print(pairs_below([(i * 7919) % 100003 for i in range(50000)], 60000))
words = [f"w{(i * 31) % 997}" for i in range(30000)]
print(sorted(set(words), key=lambda w: (len(w), w))[:5], sorted(words, key=len, reverse=True)[0])
