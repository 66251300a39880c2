"""A web server that lets the first answer for each file go wrong, and serves it whole from then on: nginx passes the
archives' requests to it, so that the firmware meets a body that is cut short or that stalls halfway, and then a good
one. Run inside the update servers' namespace: faulty_web.py ROOT PORT cut|stall"""

import socketserver
import sys
import threading
from pathlib import Path

ROOT, PORT, FAULT = Path(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
answered = set()
lock = threading.Lock()
never = threading.Event()


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        request = self.rfile.readline().decode("latin-1").split()
        while self.rfile.readline() not in (b"\r\n", b"\n", b""):
            pass
        path = ROOT / request[1].lstrip("/") if len(request) > 1 else None
        if not path or not path.is_file():
            self.wfile.write(b"HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n")
            return
        body = path.read_bytes()
        with lock:
            first = path not in answered
            answered.add(path)
        self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % len(body))
        if not first:
            self.wfile.write(body)
            return
        self.wfile.write(body[: len(body) // 2])
        self.wfile.flush()
        if FAULT == "stall":
            never.wait()


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


Server(("127.0.0.1", PORT), Handler).serve_forever()
