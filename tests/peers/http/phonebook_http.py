#!/usr/bin/env python3
"""A loopback HTTP(S) server for the phonebook download tests.

Routes come from a JSON file, read again on every request so a test can change
them while the server runs:
  {"/path": {"status": 200, "headers": {"Name": "value"}, "body": "text",
             "body_file": "/path/to/file", "delay": 0.0, "trickle": 0.0}}
"trickle" sends the body one byte at a time, that many seconds apart.
A missing route answers 404. Every request is appended to the log file as one
JSON line: {"path": ..., "host": ..., "auth": ...}.
"""
import argparse
import json
import ssl
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--routes", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    if not args.bind.startswith("127."):
        sys.exit("loopback addresses only")

    class Handler(BaseHTTPRequestHandler):
        def do_GET(self):
            with open(args.log, "a") as log:
                log.write(json.dumps({"path": self.path, "host": self.headers.get("Host", ""),
                                      "auth": self.headers.get("Authorization", ""),
                                      "agent": self.headers.get("User-Agent", "")}) + "\n")
            try:
                with open(args.routes) as f:
                    routes = json.load(f)
            except (OSError, ValueError):
                routes = {}
            route = routes.get(self.path)
            if route is None:
                self.send_error(404)
                return
            time.sleep(float(route.get("delay", 0)))
            if "body_file" in route:
                with open(route["body_file"], "rb") as f:
                    body = f.read()
            else:
                body = route.get("body", "").encode()
            self.send_response(int(route.get("status", 200)))
            for name, value in route.get("headers", {}).items():
                self.send_header(name, value)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                trickle = float(route.get("trickle", 0))
                if trickle > 0:
                    for i in range(len(body)):
                        self.wfile.write(body[i:i + 1])
                        self.wfile.flush()
                        time.sleep(trickle)
                else:
                    self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass

        def log_message(self, *unused):
            pass

    server = ThreadingHTTPServer((args.bind, args.port), Handler)
    server.daemon_threads = True
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("listening on %s:%d" % (args.bind, args.port), flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
