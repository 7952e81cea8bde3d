#!/usr/bin/env python3
"""The demo's postal-code service on 127.0.0.1: answers "/ws/<eight digits>/xml/" in the service's XML
from a table of addresses, and with an "erro" element for any other code. Listens on a free port,
which it writes to PORT_FILE and to standard output.

Usage: demo-cep.py TABLE.txt PORT_FILE  (TABLE: tab-separated code, street, district, city, state, IBGE code)
"""
import re
from xml.sax.saxutils import escape

import demo_rows
import demo_service

FOUND = ('<?xml version="1.0" encoding="UTF-8"?>\n<xmlcep>\n <cep>{cep}</cep>\n <logradouro>{street}</logradouro>\n'
         ' <complemento></complemento>\n <bairro>{district}</bairro>\n <localidade>{city}</localidade>\n'
         ' <uf>{state}</uf>\n <ibge>{ibge}</ibge>\n</xmlcep>\n')
NOT_FOUND = '<?xml version="1.0" encoding="UTF-8"?>\n<xmlcep>\n <erro>true</erro>\n</xmlcep>\n'


def load(path):
    return {row[0]: row[1:] for row in demo_rows.read_rows(path)}


def answer(table, path):
    match = re.fullmatch(r"/ws/(\d{8})/xml/", path)
    address = table.get(match.group(1)) if match else None
    if not address:
        return NOT_FOUND
    street, district, city, state, ibge = (escape(v) for v in address)
    code = match.group(1)
    return FOUND.format(cep=code[:5] + "-" + code[5:], street=street, district=district, city=city, state=state,
                        ibge=ibge)


if __name__ == "__main__":
    demo_service.run(__doc__, load, answer)
