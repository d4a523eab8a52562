#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those that are missing.
#   tools/install-deps.sh run     what building and running the desktop needs
#   tools/install-deps.sh test    what the native tests need as well
#   tools/install-deps.sh windows Wine and the cross compiler for the Windows programs
set -euo pipefail

need=(cmake ninja-build g++ pkg-config libvterm-dev)
if [ "${1:-run}" = test ]; then
  need+=(googletest libgtest-dev libgmock-dev libbenchmark-dev attr)
fi
if [ "${1:-run}" = windows ]; then
  need=(cmake ninja-build g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 mingw-w64 wine wine64 fonts-wine)
fi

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
