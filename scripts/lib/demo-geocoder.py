#!/usr/bin/env python3
"""The demo's geocoding service on 127.0.0.1: answers the program's geocoding requests in the service's
XML from a table of addresses (the street and number before the first ", " of the address asked),
and "not found" for any other address. Listens on a free port, which it writes to PORT_FILE and to
standard output.

Usage: demo-geocoder.py TABLE.txt PORT_FILE  (TABLE: tab-separated street,number, latitude, longitude)
"""
import http.server
import sys
import urllib.parse
from xml.sax.saxutils import escape

FOUND = ('<?xml version="1.0" encoding="UTF-8"?>\n<GeocodeResponse>\n <status>OK</status>\n <result>\n'
         '  <type>street_address</type>\n  <formatted_address>{address}</formatted_address>\n'
         '  <geometry>\n   <location>\n    <lat>{lat}</lat>\n    <lng>{lng}</lng>\n   </location>\n'
         '  </geometry>\n </result>\n</GeocodeResponse>\n')
NOT_FOUND = '<?xml version="1.0" encoding="UTF-8"?>\n<GeocodeResponse>\n <status>ZERO_RESULTS</status>\n</GeocodeResponse>\n'


def load(path):
    with open(path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]
    return {street.lower(): (lat, lng) for street, lat, lng in rows}


class Geocoder(http.server.BaseHTTPRequestHandler):
    table = {}

    def do_GET(self):
        query = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query)
        address = query.get("address", [""])[0]
        place = self.table.get(address.split(", ")[0].strip().lower())
        body = (FOUND.format(address=escape(address), lat=place[0], lng=place[1]) if place else NOT_FOUND).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/xml; charset=UTF-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def main(table_path, port_file):
    Geocoder.table = load(table_path)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Geocoder)
    with open(port_file, "w") as f:
        f.write(str(server.server_address[1]))
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
