#!/usr/bin/env python3
"""Serves a folder of files over HTTP for scripts/play.sh: says where in one line and logs each request
to a file, not the terminal.
Usage: serve.py [--bind ADDRESS] [--port N] [--log FILE] FOLDER
The port defaults to a free one; Ctrl-C stops."""
import argparse
import functools
import http.server
import os
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=0)
    parser.add_argument('--log', default='/dev/null')
    parser.add_argument('folder')
    args = parser.parse_args()
    log = open(args.log, 'a', buffering=1)

    class Handler(http.server.SimpleHTTPRequestHandler):
        # A file's precompressed copy beside it (FILE.br, FILE.gz: the web build writes both) is sent
        # in its place to a browser that takes it, with the file's own type and Content-Encoding.
        encodings = (('br', '.br'), ('gzip', '.gz'))
        # The module's type whatever the system's type list says: a browser compiles a module while it
        # downloads (WebAssembly.instantiateStreaming) only when it is sent as application/wasm.
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, '.wasm': 'application/wasm',
                          '.js': 'text/javascript', '.webmanifest': 'application/manifest+json'}

        def send_head(self):
            path = self.translate_path(self.path)
            if os.path.isdir(path):
                if not self.path.split('?', 1)[0].endswith('/'):
                    return super().send_head()  # its redirect to the folder's own address
                path = os.path.join(path, 'index.html')
            taken = {e.split(';')[0].strip() for e in self.headers.get('Accept-Encoding', '').split(',')}
            if os.path.isfile(path):
                for encoding, suffix in self.encodings:
                    if encoding in taken and os.path.isfile(path + suffix):
                        return self.send_encoded(path, path + suffix, encoding)
            return super().send_head()

        def send_encoded(self, path, copy, encoding):
            try:
                f = open(copy, 'rb')
            except OSError:
                return super().send_head()
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', encoding)
            self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
            self.send_header('Vary', 'Accept-Encoding')
            self.send_header('Last-Modified', self.date_time_string(int(os.path.getmtime(path))))
            self.end_headers()
            return f

        def log_message(self, format, *values):
            log.write('%s - [%s] %s\n' % (self.address_string(), self.log_date_time_string(), format % values))

    handler = functools.partial(Handler, directory=args.folder)
    try:
        server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    except OSError as error:
        sys.exit(f'cannot serve on {args.bind} port {args.port}: {error.strerror}')
    port = server.server_address[1]
    shown = args.bind
    if args.bind == '0.0.0.0':
        found = subprocess.run(['hostname', '-I'], capture_output=True, text=True).stdout.split()
        shown = found[0] if found else '127.0.0.1'
    print(f'Serving the game on {args.bind} port {port}. Open http://{shown}:{port}/ (Ctrl-C stops).',
          file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
