# dataclasses.Field values from fields() carry their options and metadata.
import dataclasses
from dataclasses import dataclass, field, fields


@dataclass
class P:
    x: int = field(default=1, metadata={"unit": "m"})
    y: list = field(default_factory=list)
    z: str = "s"


for f in fields(P):
    print(type(f).__name__, f.name, f.type, f.default is dataclasses.MISSING, dict(f.metadata), f.repr, f.init,
          f.compare, f.hash, f.kw_only, f.default_factory is dataclasses.MISSING)
print(isinstance(fields(P)[0], dataclasses.Field), fields(P)[0].metadata["unit"])
print(dict(field(metadata=None).metadata), field(metadata={"k": 1}).metadata)
