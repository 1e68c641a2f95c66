#!/usr/bin/env bash
# Installs, with apt-get, whatever the build and the tests need and is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev libsqlitecpp-dev libcli11-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-translations-l10n fonts-dejavu-core
  clang libclang-rt-dev
  libfann-dev
  # The install and the Debian package: manual pages, the desktop files' checkers, the completion,
  # the icon's sizes, the package's tools and its check, a virtual display to start the program.
  help2man desktop-file-utils appstream bash-completion qt6-svg-dev
  dpkg-dev fakeroot file lintian xvfb xauth man-db
  locales
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  # A newcomer who is not root installs through sudo, which may ask for their password.
  as_root=()
  if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
      echo "Missing packages: ${missing[*]}. Run this script as root: sudo is not installed." >&2
      exit 1
    fi
    echo "Not running as root: installing through sudo."
    as_root=(sudo DEBIAN_FRONTEND=noninteractive)
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The users' locale: the suite runs a second time under it (see .ci/run).
if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
  echo "Generating the fr_FR.UTF-8 locale"
  root=()
  ((EUID == 0)) || root=(sudo)
  "${root[@]}" sed -i 's/^# *fr_FR.UTF-8 UTF-8/fr_FR.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' | "${root[@]}" tee -a /etc/locale.gen >/dev/null
  "${root[@]}" locale-gen
fi
