"""What the archive test servers share: their arguments, the --modes file, the
request log and the HTTP answer."""
import base64
import json
import ssl
from http.server import ThreadingHTTPServer


def add_arguments(parser):
    for name in ("--port", "--log", "--store", "--modes", "--user", "--password"):
        parser.add_argument(name, type=int if name == "--port" else str, required=True)


def expected_authorization(args):
    return "Basic " + base64.b64encode(("%s:%s" % (args.user, args.password)).encode()).decode()


def read_modes(path):
    """Read on every request, so that a test can change it while the server runs."""
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def log_request(lock, path, entry):
    with lock:
        with open(path, "a") as log:
            log.write(json.dumps(entry) + "\n")


def send(handler, status, data, content_type, realm):
    try:
        handler.send_response(status)
        if status == 401:
            handler.send_header("WWW-Authenticate", 'Basic realm="%s"' % realm)
        handler.send_header("Content-Type", content_type)
        handler.send_header("Content-Length", str(len(data)))
        handler.end_headers()
        handler.wfile.write(data)
    except (BrokenPipeError, ConnectionResetError):
        pass


def serve(handler_class, port, cert=None, key=None):
    server = ThreadingHTTPServer(("127.0.0.1", port), handler_class)
    server.daemon_threads = True
    if cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("listening on 127.0.0.1:%d" % port, flush=True)
    server.serve_forever()
