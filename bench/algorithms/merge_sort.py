# Merge sort by recursion and slicing, an insertion into sorted runs by star-unpacking, and a
# quicksort written with list comprehensions.


def merge_sort(items):
    if len(items) <= 1:
        return items
    mid = len(items) // 2
    left = merge_sort(items[:mid])
    right = merge_sort(items[mid:])
    merged = []
    i = j = 0
    while i < len(left) and j < len(right):
        if left[i] <= right[j]:
            merged.append(left[i])
            i += 1
        else:
            merged.append(right[j])
            j += 1
    return merged + left[i:] + right[j:]


def merge_heads(left, right):
    if not left:
        return right
    if not right:
        return left
    if left[0] <= right[0]:
        return [left[0], *merge_heads(left[1:], right)]
    return [right[0], *merge_heads(left, right[1:])]


def quicksort(items):
    if len(items) <= 1:
        return items
    pivot, *rest = items
    return quicksort([x for x in rest if x < pivot]) + [pivot] + quicksort([x for x in rest if x >= pivot])


data = [(i * 2654435761) % 1000003 for i in range(60000)]
a = merge_sort(data)
b = quicksort(data)
c = []
for k in range(0, 20000, 200):
    c += merge_heads(sorted(data[k:k + 100]), sorted(data[k + 100:k + 200]))
checksum = 0
for i, x in enumerate(a):
    checksum = (checksum * 31 + x * (i + 1)) % 1000000007
print(a == b == sorted(data), c == [x for k in range(0, 20000, 200) for x in sorted(data[k:k + 200])], checksum)
