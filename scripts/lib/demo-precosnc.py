#!/usr/bin/env python3
"""Writes the ERP's dBASE table of scheduled prices from the demo rows, dated from today.

Usage: demo-precosnc.py ROWS.txt OUT.dbf  (ROWS: tab-separated lines, '#' comments; see the file)
"""
import datetime
import struct
import sys

from demo_rows import read_rows

# The layout the upload reads: the start date by name, the rest by position (the third is not used).
FIELDS = [("CODIGO", "N", 8, 0), ("DATAINICIO", "D", 8, 0), ("LOJA", "C", 4, 0), ("PRVENDA", "N", 10, 2),
          ("PRCOMPRA", "N", 10, 2), ("ATUALIZADO", "C", 1, 0), ("ESPECIFICO", "C", 1, 0), ("EXCLUIR", "C", 1, 0)]


def cell(field, text, today):
    _, kind, length, decimals = field
    if kind == "D":
        text = (today + datetime.timedelta(days=int(text))).strftime("%Y%m%d")
    elif kind == "N" and text:
        text = f"{float(text):.{decimals}f}".rjust(length)
    return text.encode("cp1252").ljust(length)[:length]


def main(rows_path, out_path):
    today = datetime.date.today()
    rows = read_rows(rows_path)
    record_length = 1 + sum(f[2] for f in FIELDS)
    header_length = 32 + 32 * len(FIELDS) + 1
    out = bytearray(struct.pack("<BBBBIHH20x", 0x03, today.year - 1900, today.month, today.day, len(rows),
                                header_length, record_length))
    for name, kind, length, decimals in FIELDS:
        out += struct.pack("<11sc4xBB14x", name.encode("ascii"), kind.encode("ascii"), length, decimals)
    out += b"\x0d"
    for row in rows:
        row += [""] * (len(FIELDS) - len(row))
        out += b" " + b"".join(cell(f, v, today) for f, v in zip(FIELDS, row))
    out += b"\x1a"
    with open(out_path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(*sys.argv[1:3])
