# A particle simulation with dataclasses: construction, field access, ordering, equality, replace.
from dataclasses import dataclass, field, replace


@dataclass
class Vector:
    x: float
    y: float

    def add(self, other):
        return Vector(self.x + other.x, self.y + other.y)

    def scale(self, k):
        return Vector(self.x * k, self.y * k)


@dataclass(order=True)
class Particle:
    mass: float
    name: str = field(compare=False)
    position: Vector = field(compare=False, default_factory=lambda: Vector(0.0, 0.0))
    velocity: Vector = field(compare=False, default_factory=lambda: Vector(1.0, 0.5))


@dataclass(frozen=True)
class Event:
    step: int
    kind: str


particles = [Particle(float(i % 17 + 1), f"p{i}") for i in range(300)]
events = []
for step in range(250):
    for p in particles:
        p.position = p.position.add(p.velocity.scale(0.1))
        if p.position.x > 5.0:
            p.velocity = Vector(-p.velocity.x, p.velocity.y)
            events.append(Event(step, "bounce"))
        elif p.position.x < -5.0:
            p.velocity = Vector(-p.velocity.x, p.velocity.y)
            events.append(Event(step, "bounce"))
    heaviest = max(particles)
    lightest = min(particles)
ordered = sorted(particles)
same = sum(1 for a, b in zip(ordered, ordered[1:]) if a == b)
origin = Vector(0.0, 0.0)
at_origin = sum(1 for p in particles if p.position == origin)
moved = replace(particles[0], mass=99.0)
unique = len(set(events))
print(len(events), unique, same, at_origin, heaviest.mass, lightest.mass, moved.mass, ordered[0].name)
print(round(sum(p.position.x + p.position.y for p in particles), 6), events[0], repr(particles[1].velocity))
