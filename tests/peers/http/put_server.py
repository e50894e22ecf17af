#!/usr/bin/env python3
"""Loopback HTTP server that stores each PUT body under its folder.

usage: put_server.py PORT FOLDER [STATUS]   (STATUS: the reply code, 201 by default)
"""
import os
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer

port, folder = int(sys.argv[1]), sys.argv[2]
status = int(sys.argv[3]) if len(sys.argv) > 3 else 201


class Handler(BaseHTTPRequestHandler):
    def do_PUT(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        name = os.path.basename(self.path.split("?")[0]) or "unnamed"
        if status < 300:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(body)
        print("PUT", self.path, length, flush=True)
        self.send_response(status)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *args):
        pass


HTTPServer(("127.0.0.1", port), Handler).serve_forever()
