#!/usr/bin/env python3
"""A loopback test server of the AFT archive's XML interface, below /aft/.

  POST Login                         Basic authorization, empty body
                                     -> <LoginResult><Id/><ValidUntil/></LoginResult>
  GET  Definitions/<login>/?field=F[&selektor=S]
                                     -> <ArrayOfString><string/>...</ArrayOfString>
  GET  Transaction/<login>           -> <TransactionResult><TransactionId/></TransactionResult>
  POST Upload/<login>/<transaction>  one chunk: mbFilename, mbOffset, mbMode headers;
                                     mode 0 starts the file, mode 1 must continue it
                                     at exactly its length (else 400)
  POST Transaction/<login>           the UploadData registration (namespace --namespace)
  GET  History/<login>               -> <ArrayOfUploadHistory><UploadHistory>...

Chunks are reassembled in <store>/<mbFilename's base name>. Every request is one
JSON line in --log (method, path, headers, length; the registration's items as
[name, value] pairs and its raw text; protocol faults under "fault").

--modes names a JSON file read on every request:
  {"login"|"definitions"|"transaction"|"chunk"|"register"|"history":
       {"status": 500, "delay": 2.0},
   "definitions_lists": {"Table": [...], ...}, "history_xml": "..."}
With --cert and --key the server speaks HTTPS only.
"""
import argparse
import json
import os
import sys
import threading
import time
import urllib.parse
import xml.etree.ElementTree as ET
from http.server import BaseHTTPRequestHandler

# The shared module beside this script; no byte-code files in the source tree.
sys.dont_write_bytecode = True
import archive_common  # noqa: E402

LOGIN = "L-7"
TRANSACTION = "T-42"


def main():
    parser = argparse.ArgumentParser()
    archive_common.add_arguments(parser)
    parser.add_argument("--namespace", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    expected = archive_common.expected_authorization(args)
    lock = threading.RLock()

    def modes():
        return archive_common.read_modes(args.modes)

    def strings(values):
        root = ET.Element("ArrayOfString")
        for v in values:
            ET.SubElement(root, "string").text = v
        return ET.tostring(root, encoding="unicode")

    class Handler(BaseHTTPRequestHandler):
        def handle_any(self, method):
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length) if length > 0 else b""
            url = urllib.parse.urlsplit(self.path)
            entry = {"method": method, "path": self.path, "headers": {k: v for k, v in self.headers.items()},
                     "length": len(body)}
            if not url.path.startswith("/aft/"):
                return self.reply(404, "", entry)
            parts = url.path[len("/aft/"):].split("/")
            query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
            step = None
            if method == "POST" and parts == ["Login"]:
                step = "login"
            elif method == "GET" and parts[0] == "Definitions" and len(parts) >= 2:
                step = "definitions"
            elif method == "GET" and parts[0] == "Transaction" and len(parts) == 2:
                step = "transaction"
            elif method == "POST" and parts[0] == "Upload" and len(parts) == 3:
                step = "chunk"
            elif method == "POST" and parts[0] == "Transaction" and len(parts) == 2:
                step = "register"
            elif method == "GET" and parts[0] == "History" and len(parts) == 2:
                step = "history"
            entry["step"] = step
            if step is None:
                return self.reply(404, "", entry)
            if step == "login":
                if self.headers.get("Authorization", "") != expected:
                    return self.reply(401, "", entry)
            elif parts[1] != LOGIN:
                entry["fault"] = "unknown login id"
                return self.reply(403, "", entry)
            m = modes()
            rule = m.get(step, {})
            time.sleep(float(rule.get("delay", 0)))
            if "status" in rule:
                return self.reply(int(rule["status"]), "", entry)
            if step == "login":
                return self.reply(200, "<LoginResult xmlns=\"%s\"><Id>%s</Id><ValidUntil>2099-01-01T00:00:00"
                                  "</ValidUntil></LoginResult>" % (args.namespace, LOGIN), entry)
            if step == "definitions":
                field = query.get("field", [""])[0]
                entry["field"] = field
                entry["selektor"] = query.get("selektor", [None])[0]
                lists = m.get("definitions_lists", {})
                return self.reply(200, strings(lists.get(field, [])), entry)
            if step == "transaction":
                return self.reply(200, "<TransactionResult><TransactionId>%s</TransactionId>"
                                  "</TransactionResult>" % TRANSACTION, entry)
            if step == "chunk":
                if parts[2] != TRANSACTION:
                    entry["fault"] = "unknown transaction"
                    return self.reply(403, "", entry)
                name = os.path.basename(self.headers.get("mbFilename", ""))
                offset, mode = self.headers.get("mbOffset"), self.headers.get("mbMode")
                entry.update({"mbFilename": self.headers.get("mbFilename"), "mbOffset": offset, "mbMode": mode})
                if not name or offset is None or mode not in ("0", "1"):
                    entry["fault"] = "missing chunk header"
                    return self.reply(400, "", entry)
                path = os.path.join(args.store, name)
                with lock:
                    have = os.path.getsize(path) if os.path.exists(path) else 0
                    if mode == "0" and offset != "0" or mode == "1" and int(offset) != have:
                        entry["fault"] = "offset %s does not continue %d" % (offset, have)
                        return self.reply(400, "", entry)
                    with open(path, "wb" if mode == "0" else "ab") as f:
                        f.write(body)
                return self.reply(200, "", entry)
            if step == "register":
                entry["raw"] = body.decode("utf-8", "replace")
                try:
                    root = ET.fromstring(body)
                except ET.ParseError as e:
                    entry["fault"] = "not XML: %s" % e
                    return self.reply(400, "", entry)
                ns = "{%s}" % args.namespace
                if root.tag != ns + "UploadData":
                    entry["fault"] = "root %s" % root.tag
                    return self.reply(400, "", entry)
                entry["transaction"] = root.findtext(ns + "TransactionId")
                entry["items"] = [[i.findtext(ns + "Name"), i.findtext(ns + "Value") or ""]
                                  for i in root.iter(ns + "MetadataItem")]
                return self.reply(200, "<Result>OK</Result>", entry)
            return self.reply(200, m.get("history_xml", "<ArrayOfUploadHistory/>"), entry)

        def reply(self, status, text, entry):
            entry["status"] = status
            archive_common.log_request(lock, args.log, entry)
            archive_common.send(self, status, text.encode(), "application/xml", "aft")

        def do_GET(self):
            self.handle_any("GET")

        def do_POST(self):
            self.handle_any("POST")

        def log_message(self, *unused):
            pass

    archive_common.serve(Handler, args.port, args.cert, args.key)


if __name__ == "__main__":
    sys.exit(main())
