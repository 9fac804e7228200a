__version__: str
STATE_FORMAT_VERSION: int
