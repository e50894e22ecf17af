#!/usr/bin/env python3
"""Serves the files of a folder over HTTP on 127.0.0.1 and logs each request's
path and User-Agent, one tab-separated line each, to a log file. With a certificate
and key file after the log file it serves HTTPS."""
import http.server
import ssl
import sys

port, folder, log = int(sys.argv[1]), sys.argv[2], sys.argv[3]


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=folder, **kwargs)

    def do_GET(self):
        with open(log, "a") as f:
            f.write("%s\t%s\n" % (self.path, self.headers.get("User-Agent", "")))
        super().do_GET()

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", port), Handler)
if len(sys.argv) > 5:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[4], sys.argv[5])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print("listening", flush=True)
server.serve_forever()
