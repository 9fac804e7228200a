# Validation code that signals problems with exceptions of its own classes.
class ValidationError(Exception):
    def __init__(self, field, message):
        super().__init__(f"{field}: {message}")
        self.field = field


class MissingField(ValidationError):
    pass


class OutOfRange(ValidationError):
    pass


class RetryLater(Exception):
    pass


def validate(record):
    if "age" not in record:
        raise MissingField("age", "required")
    age = record["age"]
    if not isinstance(age, int):
        raise ValidationError("age", "not an int")
    if age < 0 or age > 150:
        raise OutOfRange("age", f"{age} out of range")
    return age


def parse_int(text):
    try:
        return int(text)
    except ValueError:
        return None


def flaky(i):
    if i % 5 == 0:
        raise RetryLater(i)
    return i


counts = {"ok": 0, "missing": 0, "range": 0, "other": 0, "retries": 0, "none": 0}
fields = set()
for i in range(60000):
    record = {} if i % 4 == 0 else {"age": (i * 7) % 200 if i % 9 else "x"}
    try:
        validate(record)
        counts["ok"] += 1
    except MissingField as e:
        counts["missing"] += 1
        fields.add(e.field)
    except OutOfRange:
        counts["range"] += 1
    except ValidationError as e:
        counts["other"] += 1
        fields.add(str(e))
    if parse_int("12a" if i % 3 == 0 else "12") is None:
        counts["none"] += 1
    try:
        flaky(i)
    except RetryLater:
        counts["retries"] += 1
    finally:
        pass
    try:
        {}["k"]
    except KeyError:
        pass
print(counts, sorted(fields))
