#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those that are missing.
#   tools/install-deps.sh run     what building and running the desktop needs
#   tools/install-deps.sh test    what the native tests need as well
#   tools/install-deps.sh windows what the Windows build and its tests under Wine need
set -euo pipefail

case "${1:-run}" in
  run) need=(cmake ninja-build g++ pkg-config libvterm-dev) ;;
  test) need=(cmake ninja-build g++ pkg-config libvterm-dev googletest libgtest-dev libgmock-dev libbenchmark-dev attr) ;;
  windows) need=(cmake ninja-build python3 g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 mingw-w64 wine wine64
                 fonts-wine xvfb imagemagick) ;;
  *) echo "usage: tools/install-deps.sh run|test|windows" >&2; exit 2 ;;
esac

missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
