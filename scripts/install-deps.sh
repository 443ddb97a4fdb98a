#!/usr/bin/env bash
# Installs every Debian package that building, testing and running agency needs.
# Packages already present are skipped, so a second run is quick and offline.
# Arguments name extra packages a helper script needs (e.g. clang for the
# sanitizer and fuzzing builds).
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  qt6-charts-dev qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools
  libqt6opengl6-dev libgl-dev libxkbcommon-dev
  postgresql postgresql-client libsqlite3-dev libpq-dev
  libjpeg62-turbo-dev libsodium-dev libxlsxwriter-dev libfreexl-dev libzip-dev libzint-dev
  fonts-noto-cjk xvfb xauth sqlite3 unzip qt6-translations-l10n
  breeze-icon-theme xdotool imagemagick   # the icons of tool bars and menus; screenshots.sh
  dpkg-dev file appstream desktop-file-utils   # the Debian package, and the install test's validators
  poppler-utils
  python3-xlwt
  bzip2 unicode-data              # Unihan readings, turned into the pinyin table at build time
  "$@"
)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
