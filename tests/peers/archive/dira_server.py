#!/usr/bin/env python3
"""A loopback test server of the DIRA archive's JSON interface, below /dira/.

  POST boxes                    create a box        -> {"id": "box-N"}
  POST boxes/<box>/files        file metadata       -> {"id": "file-N"}
  POST boxes/<box>/files/<file> one chunk           -> {"result": true}
  PUT  boxes/<box>              finish the box      -> {"result": true}
  GET  boxes/                   history             -> {"boxes": [{"box": {...}}]}
  GET  destinations             destinations        -> [{"name": ..., "default": ...}]

Every request needs "Authorization: Basic" with --user and --password (else 401).
Chunks are appended to <store>/<file>.bin in the order "Content-Range: i/n"
gives; a chunk out of order is answered 400. Every request is appended to --log
as one JSON line (method, path, headers, length, body for JSON requests).

--modes names a JSON file read on every request, so a test can change it:
  {"box"|"meta"|"chunk"|"finish"|"history"|"destinations":
       {"status": 500, "body": {...}, "delay": 2.0},
   "history_list": [...], "destinations_list": [...]}

With --cert and --key the server speaks HTTPS only.
"""
import argparse
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler

# The shared module beside this script; no byte-code files in the source tree.
sys.dont_write_bytecode = True
import archive_common  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    archive_common.add_arguments(parser)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    expected = archive_common.expected_authorization(args)
    lock = threading.RLock()
    counters = {"box": 0, "file": 0}
    next_chunk = {}

    def modes():
        return archive_common.read_modes(args.modes)

    class Handler(BaseHTTPRequestHandler):
        def handle_any(self, method):
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length) if length > 0 else b""
            path = self.path
            if not path.startswith("/dira/"):
                return self.reply(404, {"error": "not found"}, None, method, body)
            parts = path[len("/dira/"):].split("?")[0].split("/")
            step = None
            if method == "POST" and parts == ["boxes"]:
                step = "box"
            elif method == "POST" and len(parts) == 3 and parts[0] == "boxes" and parts[2] == "files":
                step = "meta"
            elif method == "POST" and len(parts) == 4 and parts[0] == "boxes" and parts[2] == "files":
                step = "chunk"
            elif method == "PUT" and len(parts) == 2 and parts[0] == "boxes":
                step = "finish"
            elif method == "GET" and parts in (["boxes", ""], ["boxes"]):
                step = "history"
            elif method == "GET" and parts == ["destinations"]:
                step = "destinations"
            if step is None:
                return self.reply(404, {"error": "not found"}, None, method, body)
            if self.headers.get("Authorization", "") != expected:
                return self.reply(401, {"error": "unauthorized"}, step, method, body)
            m = modes()
            rule = m.get(step, {})
            time.sleep(float(rule.get("delay", 0)))
            if "status" in rule:
                return self.reply(int(rule["status"]), rule.get("body", {"error": "forced"}), step, method, body)
            if "body" in rule:
                return self.reply(200, rule["body"], step, method, body)
            with lock:
                if step == "box":
                    counters["box"] += 1
                    return self.reply(200, {"id": "box-%d" % counters["box"]}, step, method, body)
                if step == "meta":
                    counters["file"] += 1
                    name = "file-%d" % counters["file"]
                    open(os.path.join(args.store, name + ".bin"), "wb").close()
                    next_chunk[name] = 0
                    return self.reply(200, {"id": name}, step, method, body)
                if step == "chunk":
                    name = os.path.basename(parts[3])
                    rng = self.headers.get("Content-Range")
                    index = int(rng.split("/")[0]) if rng else 0
                    if name not in next_chunk or index != next_chunk[name]:
                        return self.reply(400, {"error": "chunk out of order"}, step, method, body)
                    next_chunk[name] = index + 1
                    with open(os.path.join(args.store, name + ".bin"), "ab") as f:
                        f.write(body)
                    return self.reply(200, {"result": True}, step, method, body)
                if step == "finish":
                    return self.reply(200, {"result": True}, step, method, body)
                if step == "history":
                    return self.reply(200, {"boxes": m.get("history_list", [])}, step, method, body)
                return self.reply(200, m.get("destinations_list", []), step, method, body)

        def reply(self, status, payload, step, method, body):
            entry = {"method": method, "path": self.path, "step": step, "status": status,
                     "headers": {k: v for k, v in self.headers.items()}, "length": len(body)}
            if self.headers.get("Content-Type", "") == "application/json" and body:
                entry["body"] = body.decode("utf-8", "replace")
            archive_common.log_request(lock, args.log, entry)
            archive_common.send(self, status, json.dumps(payload).encode(), "application/json", "dira")

        def do_GET(self):
            self.handle_any("GET")

        def do_POST(self):
            self.handle_any("POST")

        def do_PUT(self):
            self.handle_any("PUT")

        def log_message(self, *unused):
            pass

    archive_common.serve(Handler, args.port, args.cert, args.key)


if __name__ == "__main__":
    sys.exit(main())
