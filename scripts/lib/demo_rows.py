"""The demo's table files (db/demo): UTF-8 text, one row a line, its values separated by tabs; blank
lines and lines that start with '#' are left out."""


def read_rows(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]
