#!/usr/bin/env python3
"""Writes the demo's FoxPro tables of the ERP and of a till from the demo rows.

Usage: demo-foxpro-tables.py DEMO_DIR HOME
  DEMO_DIR/erp/produto.txt  -> HOME/superdb/produto.dbf  (ERP products: prices and tax codes for batch
                                                           sub-task 0, the rest for the local product file)
  DEMO_DIR/erp/oper.txt     -> HOME/superdb/oper.dbf     (ERP till operators, batch sub-task 0)
  DEMO_DIR/pdv/produto.txt  -> HOME/PDVARQ/Produto.dbf   (a till's products: the till price check, sub-task 2)
  DEMO_DIR/pdv/clientes.txt -> HOME/PDVARQ/clientes.dbf  (a till's customers, sub-task 2)
Rows are tab-separated lines ('#' comments); NULL is a NULL in a nullable field, an empty value blank.
"""
import datetime
import os
import struct
import sys

from demo_rows import read_rows

# name, kind, length, decimals, nullable
TABLES = {
    ("erp", "produto.txt"): ("superdb", "produto.dbf", [
        ("CODIGO", "N", 8, 0, False), ("DESCR", "C", 40, 0, False), ("PRECO", "Y", 8, 4, False),
        ("TRIBUT", "C", 4, 0, False), ("PRCOMPRA", "N", 10, 2, False), ("COD_ALT", "C", 13, 0, False),
        ("CONFIG1", "C", 20, 0, False), ("CONFIG2", "C", 20, 0, False), ("CONFIG3", "C", 20, 0, False),
        ("CONFIG4", "C", 10, 0, False), ("INATIVO", "L", 1, 0, False), ("UNIDADE", "C", 3, 0, False)]),
    ("erp", "oper.txt"): ("superdb", "oper.dbf", [
        ("CODIGO", "C", 6, 0, False), ("NOME", "C", 40, 0, False), ("SENHA", "C", 8, 0, False),
        ("CPF", "C", 14, 0, True), ("ACESSO", "C", 6, 0, False), ("GERENTE", "L", 1, 0, False),
        ("ENDERECO", "C", 40, 0, False), ("NUM_ENDERE", "C", 8, 0, False), ("BAIRRO", "C", 30, 0, False),
        ("CIDADE", "C", 30, 0, False), ("UF", "C", 2, 0, False), ("CEP", "C", 9, 0, False),
        ("DDD", "C", 3, 0, False), ("FONE", "C", 10, 0, False), ("DATANASC", "D", 8, 0, False),
        ("DATAADMIS", "D", 8, 0, False), ("INATIVO", "L", 1, 0, False)]),
    ("pdv", "produto.txt"): ("PDVARQ", "Produto.dbf", [
        ("CODIGO", "C", 13, 0, False), ("DESCR", "C", 40, 0, False), ("PRECO", "N", 10, 2, False),
        ("TRIBUT", "C", 4, 0, False), ("COD_ALT", "C", 13, 0, False), ("CONFIG3", "C", 20, 0, False),
        ("CONFIG4", "C", 10, 0, False), ("DESCMAX", "N", 6, 2, False)]),
    ("pdv", "clientes.txt"): ("PDVARQ", "clientes.dbf", [
        ("CPF", "C", 14, 0, False), ("ATIVIDADE", "C", 30, 0, False)]),
}


def cell(field, text):
    _, kind, length, decimals, _ = field
    if kind == "Y":
        return struct.pack("<q", round(float(text or 0) * 10000))
    if kind == "I":
        return struct.pack("<i", int(text or 0))
    if kind == "D":
        text = text.replace("-", "")
    elif kind == "N" and text:
        text = f"{float(text):.{decimals}f}".rjust(length)
    return text.encode("cp1252").ljust(length)[:length]


def write_table(path, fields, rows):
    nullable = [f for f in fields if f[4]]
    flags_length = (len(nullable) + 7) // 8
    all_fields = fields + ([("_NullFlags", "0", flags_length, 0, False)] if nullable else [])
    record_length = 1 + sum(f[2] for f in all_fields)
    header_length = 32 + 32 * len(all_fields) + 1 + 263
    today = datetime.date.today()
    out = bytearray(struct.pack("<BBBBIHH20x", 0x30, today.year - 1900, today.month, today.day, len(rows),
                                header_length, record_length))
    offset = 1
    for name, kind, length, decimals, can_be_null in all_fields:
        flag = 0x05 if kind == "0" else (0x02 if can_be_null else 0)
        out += struct.pack("<11scIBBB13x", name.encode("ascii"), kind.encode("ascii"), offset, length, decimals, flag)
        offset += length
    out += b"\x0d" + bytes(263)
    for row in rows:
        row = row + [""] * (len(fields) - len(row))
        record = b" "
        bits, bit = 0, 0
        for field, text in zip(fields, row):
            if field[4]:
                if text == "NULL":
                    bits |= 1 << bit
                    text = ""
                bit += 1
            record += cell(field, text)
        if nullable:
            record += bits.to_bytes(flags_length, "little")
        out += record
    out += b"\x1a"
    with open(path, "wb") as f:
        f.write(out)


def main(demo_dir, home):
    for (folder, source), (target_dir, target, fields) in TABLES.items():
        rows = read_rows(os.path.join(demo_dir, folder, source))
        os.makedirs(os.path.join(home, target_dir), exist_ok=True)
        write_table(os.path.join(home, target_dir, target), fields, rows)


if __name__ == "__main__":
    main(*sys.argv[1:3])
