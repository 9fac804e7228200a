import dataclasses
from typing import ClassVar
@dataclasses.dataclass
class C:
    x: int
    y: ClassVar[int] = 3
    z: dataclasses.InitVar[int] = 0
    w: str = "a"
    def __post_init__(self, z): pass
f = C.__dataclass_fields__
print(f is C.__dataclass_fields__, list(f))
for name, fld in f.items():
    print(name, fld.name, fld.type, fld._field_type, fld.default is dataclasses.MISSING or fld.default)
print([x.name for x in dataclasses.fields(C)])
print(type(f).__name__)
@dataclasses.dataclass
class D(C):
    v: int = 1
print(list(D.__dataclass_fields__), D.__dataclass_fields__ is D.__dataclass_fields__, D.__dataclass_fields__["x"] is C.__dataclass_fields__["x"])
print(repr(f["x"]._field_type), str(f["y"]._field_type))
print(repr(f["y"]).endswith("_field_type=_FIELD_CLASSVAR)"), dataclasses.fields(C)[0] is f["x"])
class E(D):
    pass
print(E.__dataclass_fields__ is D.__dataclass_fields__)
