"""CONFORMANCE.md, which the refusal messages point to, has a section for every anchor a
message of the sources names."""

import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
NAMED = re.compile(r"CONFORMANCE\.md#([A-Za-z0-9_-]+)")


def anchors(markdown):
    """The anchors of the headings, as a Markdown renderer makes them: lower case, spaces as
    hyphens, other punctuation dropped."""
    headings = re.findall(r"^#+ +(.+?) *$", markdown, re.M)
    return {re.sub(r"[^a-z0-9 _-]", "", h.lower()).replace(" ", "-") for h in headings}


def named_anchors():
    sources = [p for folder in ("src", "python-binding", "python")
               for p in (ROOT / folder).rglob("*") if p.suffix in (".cpp", ".hpp", ".py", ".pyi")]
    return {a for p in sources for a in NAMED.findall(p.read_text(encoding="utf-8"))}


def test_every_anchor_a_message_names_is_a_heading():
    named = named_anchors()
    # The scan sees the messages of the import and statement refusals.
    assert {"import-allowlist", "unsupported-language-features"} <= named
    doc = anchors((ROOT / "CONFORMANCE.md").read_text(encoding="utf-8"))
    assert named | {"decimal-float-rejection", "limits"} <= doc

