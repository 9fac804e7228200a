import functools


class Report:
    def __init__(self, rows):
        self.rows = rows

    @functools.cached_property
    def total(self):
        """The sum of the rows."""
        print("computing total")
        return sum(self.rows)

    @functools.lru_cache(maxsize=None)
    def scaled(self, k):
        print("scaling by", k)
        return [r * k for r in self.rows]


r = Report([1, 2, 3])
print(r.total, r.total)
r.rows.append(4)
print(r.total)
del r.total
print(r.total)
r.total = 100
print(r.total, Report.total.__doc__, type(Report.total).__name__)
print(r.scaled(2), r.scaled(2))
