#!/usr/bin/env bash
# Installs those of the Debian packages named as arguments that are not
# installed yet, with apt-get (through sudo when not root).
set -euo pipefail

missing=()
for package in "$@"; do
  # grep reads all of the answer (not -q), so that dpkg-query never writes into a closed pipe.
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep "install ok installed" >/dev/null; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
  "${as_root[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
