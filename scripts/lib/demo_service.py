"""What the demo's small HTTP services share: called as SCRIPT TABLE PORT_FILE, each answers every GET
in XML on a free port of 127.0.0.1, which it writes to PORT_FILE and to standard output so that
whoever started it can reach it.

A service script calls run(__doc__, load, answer): load(path) turns its table file into what
answer(table, request_path) reads to give the XML body of a reply."""
import http.server
import sys


def run(usage, load, answer):
    if len(sys.argv) != 3:
        sys.exit(usage)
    table_path, port_file = sys.argv[1:]
    table = load(table_path)

    class Service(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            body = answer(table, self.path).encode()
            self.send_response(200)
            self.send_header("Content-Type", "application/xml; charset=UTF-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Service)
    with open(port_file, "w") as f:
        f.write(str(server.server_address[1]))
    print(server.server_address[1], flush=True)
    server.serve_forever()
