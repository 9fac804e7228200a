# separators is unpacked into two texts, which the encoder then checks.
import json

for separators in [(",",), (",", ":", ";"), (1, ":"), (",", 2), (1, 2), "ab", "abc",
                   [";", "="], iter(["|", "#"]), 5, None, ("a", b":")]:
    for value in ([1, {"a": 2}], "text"):
        try:
            print(repr(json.dumps(value, separators=separators)))
        except (TypeError, ValueError) as e:
            print(type(e).__name__, e)
