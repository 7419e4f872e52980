#!/usr/bin/env bash
# Installs the Debian packages Foresight builds and tests with, when any is missing.
# As root it installs them; otherwise it prints the exact command to run and stops.
#   tools/setup.sh --web   also the browser build's toolchain and test browser, and builds
#                          its libraries once (tools/web/build-libs.sh; several minutes)
set -euo pipefail
web=0
[ "${1:-}" = "--web" ] && web=1

packages=(
  build-essential clang cmake pkg-config git ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev sqlite3 libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-noto-cjk
  xvfb xauth xdotool
)
if [ $web -eq 1 ]; then
  packages+=(emscripten chromium chromium-driver python3-selenium)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

web_libs() {
  [ $web -eq 1 ] && "$(dirname "$0")/web/build-libs.sh"
  return 0
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  web_libs
  exit 0
fi

line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]}"
  echo "setup: run as root:"
  echo "  sudo sh -c '$line'"
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
web_libs
