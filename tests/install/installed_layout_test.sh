#!/usr/bin/env bash
# The installed layout: cmake --install of the built tree into a temporary prefix holds the
# program and qorvel-cli with its manual page, completion and Japanese messages, its data files, the desktop entry, the icon and the AppStream metainfo, and the
# desktop entry and metainfo pass their validators when those are installed.
# Usage: installed_layout_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" > /dev/null

id=org.qorvel.Qorvel
expected="bin/qorvel
bin/qorvel-cli
share/applications/$id.desktop
share/bash-completion/completions/qorvel-cli
share/icons/hicolor/scalable/apps/$id.svg
share/locale/ja/LC_MESSAGES/qorvel-cli.mo
share/man/man1/qorvel-cli.1.gz
share/metainfo/$id.metainfo.xml
share/qorvel/pattern.txt
share/qorvel/qorvel.i2
share/qorvel/readme.html"
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
    printf 'Installed files differ.\nExpected:\n%s\nActual:\n%s\n' "$expected" "$actual" >&2
    exit 1
fi
for program in qorvel qorvel-cli; do
    [ -x "$prefix/bin/$program" ] || { echo "bin/$program is not executable" >&2; exit 1; }
done
zcat "$prefix/share/man/man1/qorvel-cli.1.gz" | grep -q '^\.TH QORVEL-CLI "1"' ||
    { echo "the manual page has no title line" >&2; exit 1; }
bash -n "$prefix/share/bash-completion/completions/qorvel-cli"

desktop=$prefix/share/applications/$id.desktop
for line in "Name=Qorvel" "Icon=$id" "Exec=qorvel" "Categories=Utility;"; do
    grep -qxF "$line" "$desktop" || { echo "$desktop lacks $line" >&2; exit 1; }
done
for key in "Name[ja]" "Comment[ja]"; do
    grep -qF "$key=" "$desktop" || { echo "$desktop lacks $key" >&2; exit 1; }
done

if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$desktop"
else
    echo "desktop-file-validate is not installed: desktop entry not validated"
fi
if command -v appstreamcli > /dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
else
    echo "appstreamcli is not installed: metainfo not validated"
fi
