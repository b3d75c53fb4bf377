#!/usr/bin/env python3
"""Serves the web build (a folder holding index.html) on 127.0.0.1 only.

Usage: serve.py FOLDER [PORT]   (PORT 0 picks a free one)
Prints "serving http://127.0.0.1:PORT/" once it listens, then one line per
request that failed.

HTTP/1.1 with kept-alive connections. A file with a brotli or gzip form
beside it (NAME.br, NAME.gz, written by web/make-site.mjs) is sent in the
form the browser takes, with its Content-Encoding. The game's files, whose
names hold a hash of their content, may be kept by the browser for a year;
everything else (the page, its worker, its manifest) is checked again at
every visit, and answered "304 Not Modified" while unchanged, so a reload
after a rebuild loads the new game.
"""
import email.utils
import functools
import http.server
import os
import re
import sys

HASHED = re.compile(r"^idle-defence\.[0-9a-f]{12}\.")


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's address
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        accepted = self.headers.get("Accept-Encoding", "")
        encoding, sent = None, path
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if re.search(r"(^|[\s,])" + name + r"($|[\s,;])", accepted) and os.path.isfile(path + suffix):
                encoding, sent = name, path + suffix
                break
        stat = os.stat(path)
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        hashed = HASHED.match(os.path.basename(path)) is not None
        if not hashed and self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.send_caching(hashed)
            self.send_header("Last-Modified", modified)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        f = open(sent, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", modified)
        self.send_caching(hashed)
        self.end_headers()
        return f

    def send_caching(self, hashed):
        if hashed:
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")

    def log_request(self, code="-", size="-"):
        if isinstance(code, int) and code >= 400:
            super().log_request(code, size)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip())
    folder = sys.argv[1]
    try:
        port = int(sys.argv[2]) if len(sys.argv) == 3 else 8080
        if not 0 <= port <= 65535:
            raise ValueError
    except ValueError:
        sys.exit(f"serve.py: the port '{sys.argv[2]}' must be a number from 0 to 65535")
    handler = functools.partial(Handler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as e:
        sys.exit(f"serve.py: cannot listen on 127.0.0.1:{port}: {e.strerror}")
    server.daemon_threads = True
    print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
