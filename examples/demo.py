"""A host program: shows what the sandbox offers so far."""

import quorvane

print(f"quorvane {quorvane.__version__} (state format {quorvane.STATE_FORMAT_VERSION})")
