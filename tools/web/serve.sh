#!/usr/bin/env bash
# Builds the web build and serves it on this machine: tools/web/serve.sh [PORT] (default
# 8080), then open http://localhost:PORT/ in a browser. Ctrl-C stops it.
set -euo pipefail
cd "$(dirname "$0")/../.."
port="${1:-8080}"
tools/web/build.sh
echo "web: serving on http://localhost:$port/ (Ctrl-C stops)"
exec /usr/bin/python3 -m http.server --bind 127.0.0.1 "$port" -d build-web/site
