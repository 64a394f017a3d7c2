#!/usr/bin/env python3
"""Serves the browser build's folder on 127.0.0.1 (never on other interfaces).

Files are sent with their right types (application/wasm), revalidated on each visit (a warm visit
gets 304 answers) and, when the browser accepts it, gzip-compressed on the fly for .wasm, .js, .data
and .html. `serve(folder, port)` is used by the browser test too.
"""
import argparse
import functools
import gzip
import http.server
import io
import os
import threading

COMPRESSED = (".wasm", ".js", ".data", ".html")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".data": "application/octet-stream",
                             ".js": "text/javascript"})
    gzip_cache = {}

    mounts = {}  # address prefix -> folder served there (the browser test's scripts)

    def log_message(self, *args):
        pass

    def translate_path(self, path):
        for prefix, folder in self.mounts.items():
            if path.startswith(prefix):
                name = os.path.basename(path[len(prefix):].split("?")[0])
                return os.path.join(folder, name)
        return super().translate_path(path)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if ("gzip" not in self.headers.get("Accept-Encoding", "") or not path.endswith(COMPRESSED)
                or not os.path.isfile(path)):
            return super().send_head()
        st = os.stat(path)
        stamp = self.date_time_string(int(st.st_mtime))
        if self.headers.get("If-Modified-Since") == stamp:
            self.send_response(304)
            self.end_headers()
            return None
        key = (path, st.st_mtime_ns, st.st_size)
        body = self.gzip_cache.get(key)
        if body is None:
            with open(path, "rb") as fh:
                body = gzip.compress(fh.read(), 6)
            self.gzip_cache[key] = body
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", stamp)
        self.end_headers()
        return io.BytesIO(body)


def serve(folder, port=0, mounts=None):
    """Starts a server thread; returns (server, port). `mounts` maps address prefixes to folders."""
    handler_class = type("MountedHandler", (Handler,), {"mounts": dict(mounts or {})})
    handler = functools.partial(handler_class, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, server.server_address[1]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder")
    ap.add_argument("--port", type=int, default=8080)
    args = ap.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print(f"serving {args.folder} on http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
