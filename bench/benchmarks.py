"""The benchmark table: each entry is a name and a function of the build directory that
returns one line of figures."""

ALL: list = []
