#!/usr/bin/env python3
"""The demo's geocoding service on 127.0.0.1: answers the program's geocoding requests in the service's
XML from a table of addresses (the street and number before the first ", " of the address asked),
and "not found" for any other address. Listens on a free port, which it writes to PORT_FILE and to
standard output.

Usage: demo-geocoder.py TABLE.txt PORT_FILE  (TABLE: tab-separated street,number, latitude, longitude)
"""
import urllib.parse
from xml.sax.saxutils import escape

import demo_rows
import demo_service

FOUND = ('<?xml version="1.0" encoding="UTF-8"?>\n<GeocodeResponse>\n <status>OK</status>\n <result>\n'
         '  <type>street_address</type>\n  <formatted_address>{address}</formatted_address>\n'
         '  <geometry>\n   <location>\n    <lat>{lat}</lat>\n    <lng>{lng}</lng>\n   </location>\n'
         '  </geometry>\n </result>\n</GeocodeResponse>\n')
NOT_FOUND = '<?xml version="1.0" encoding="UTF-8"?>\n<GeocodeResponse>\n <status>ZERO_RESULTS</status>\n</GeocodeResponse>\n'


def load(path):
    return {street.lower(): (lat, lng) for street, lat, lng in demo_rows.read_rows(path)}


def answer(table, path):
    query = urllib.parse.parse_qs(urllib.parse.urlparse(path).query)
    address = query.get("address", [""])[0]
    place = table.get(address.split(", ")[0].strip().lower())
    return FOUND.format(address=escape(address), lat=place[0], lng=place[1]) if place else NOT_FOUND


if __name__ == "__main__":
    demo_service.run(__doc__, load, answer)
