#!/usr/bin/env bash
# The browser build: build/web/ holds the page (index.html, nightgrab.js, nightgrab.wasm and the packed
# content nightgrab.data), made from Debian packages only.
#
#   bash scripts/web.sh                 builds the libraries once (scripts/build-web-deps.sh), then the page
#   bash scripts/web.sh --serve [PORT]  serves build/web/ on http://127.0.0.1:PORT/ (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--serve" ]; then
  [ -f build/web/nightgrab.wasm ] || bash scripts/web.sh
  exec python3 tools/web_serve.py build/web --port "${2:-8080}"
fi
bash scripts/install-deps.sh
jobs=${NG_WEB_JOBS:-4}
NG_WEB_JOBS=$jobs bash scripts/build-web-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "web: the page is in build/web/ (bash scripts/web.sh --serve)"
