#!/bin/bash
# The installed menu entry and AppStream data pass the desktop's own validators.
#   desktop-files.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/usr" > /dev/null
desktop-file-validate "$work/usr/share/applications/org.example.Keyloom.desktop"
appstreamcli validate --no-net --explain "$work/usr/share/metainfo/org.example.Keyloom.metainfo.xml"
# The entry names the icon and the program that are installed.
grep -qx 'Icon=org.example.Keyloom' "$work/usr/share/applications/org.example.Keyloom.desktop"
grep -qx 'Exec=keyloom' "$work/usr/share/applications/org.example.Keyloom.desktop"
[ -x "$work/usr/bin/keyloom" ] && [ -f "$work/usr/share/icons/hicolor/scalable/apps/org.example.Keyloom.svg" ]
echo "desktop files: valid"
