#!/usr/bin/env bash
# Installs what the build, the tests and the console need on Debian 12.
# Safe to run again: it only calls apt-get when a package is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkgconf qt6-base-dev qt6-base-dev-tools libqt6sql6-mysql libqt6sql6-sqlite
  qt6-l10n-tools qt6-tools-dev mariadb-server mariadb-client pcscd libpcsclite-dev pcsc-tools
  vsmartcard-vpcd vsmartcard-vpicc python3-virtualsmartcard python3-pycryptodome
  xvfb xauth x11-utils imagemagick libsodium-dev libgtest-dev libgmock-dev libbenchmark-dev
  sqlite3 libsqlite3-dev libmariadb-dev clang-format iproute2 fonts-dejavu-core poppler-utils xdotool galera-4 rsync
  libxlsxwriter-dev python3-openpyxl
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}" >&2
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
