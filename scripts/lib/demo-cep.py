#!/usr/bin/env python3
"""The demo's postal-code service on 127.0.0.1: answers "/ws/<eight digits>/xml/" in the service's XML
from a table of addresses, and with an "erro" element for any other code. Listens on a free port,
which it writes to PORT_FILE and to standard output.

Usage: demo-cep.py TABLE.txt PORT_FILE  (TABLE: tab-separated code, street, district, city, state, IBGE code)
"""
import http.server
import re
import sys
from xml.sax.saxutils import escape

FOUND = ('<?xml version="1.0" encoding="UTF-8"?>\n<xmlcep>\n <cep>{cep}</cep>\n <logradouro>{street}</logradouro>\n'
         ' <complemento></complemento>\n <bairro>{district}</bairro>\n <localidade>{city}</localidade>\n'
         ' <uf>{state}</uf>\n <ibge>{ibge}</ibge>\n</xmlcep>\n')
NOT_FOUND = '<?xml version="1.0" encoding="UTF-8"?>\n<xmlcep>\n <erro>true</erro>\n</xmlcep>\n'


def load(path):
    with open(path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]
    return {row[0]: row[1:] for row in rows}


class PostalCodes(http.server.BaseHTTPRequestHandler):
    table = {}

    def do_GET(self):
        match = re.fullmatch(r"/ws/(\d{8})/xml/", self.path)
        address = self.table.get(match.group(1)) if match else None
        if address:
            street, district, city, state, ibge = (escape(v) for v in address)
            code = match.group(1)
            body = FOUND.format(cep=code[:5] + "-" + code[5:], street=street, district=district, city=city,
                                state=state, ibge=ibge)
        else:
            body = NOT_FOUND
        data = body.encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/xml; charset=UTF-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


def main(table_path, port_file):
    PostalCodes.table = load(table_path)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PostalCodes)
    with open(port_file, "w") as f:
        f.write(str(server.server_address[1]))
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
