#!/usr/bin/env bash
# The Debian package round trip, installing nothing on this machine: the package is made from
# the built tree, unpacked with dpkg-deb -x into a temporary root, and the program started from
# there offscreen with HOME and XDG_DATA_HOME in a temporary folder. The first start makes and
# seeds the per-user folder and writes the settings at close; the second keeps the user's
# settings, seeds only the file the user lacks, and writes the settings back.
# Usage: deb_round_trip_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "$*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log" ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/package/qorvel_*_amd64.deb)
[ -f "${debs[0]}" ] || fail "no qorvel_<version>_amd64.deb made"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-ipafont-gothic qt6-translations-l10n libqt6webenginewidgets6 libexif12; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
[ -x "$root/usr/bin/qorvel" ] || fail "the package holds no usr/bin/qorvel"
for file in usr/bin/qorvel-cli usr/share/man/man1/qorvel-cli.1.gz \
    usr/share/bash-completion/completions/qorvel-cli; do
    [ -f "$root/$file" ] || fail "the package holds no $file"
done

export HOME=$work/home XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
folder=$XDG_DATA_HOME/qorvel

# run_until_closed: starts the program, waits until it has seeded readme.html, the last file it
# seeds, into the per-user folder, asks it to end as the session's end does, waits for it to
# close, and checks that the settings file was replaced at close.
run_until_closed() {
    "$root/usr/bin/qorvel" >> "$work/qorvel.log" 2>&1 &
    local pid=$!
    local tries=0
    until [ -f "$folder/readme.html" ]; do
        tries=$((tries + 1))
        [ $tries -le 300 ] || { kill -KILL $pid; fail "$folder/readme.html was not seeded"; }
        sleep 0.1
    done
    local before
    before=$(stat -c %i "$folder/qorvel.i2")
    kill -TERM $pid
    timeout 60 tail --pid=$pid -f /dev/null || { kill -KILL $pid; fail "the program did not end"; }
    local status=0
    wait $pid || status=$?
    [ $status -eq 0 ] || { cat "$work/qorvel.log" >&2; fail "the program ended with $status"; }
    [ "$(stat -c %i "$folder/qorvel.i2")" != "$before" ] || fail "qorvel.i2 not written at close"
}

run_until_closed
for name in pattern.txt readme.html; do
    cmp -s "$folder/$name" "$root/usr/share/qorvel/$name" || fail "$name was not seeded as installed"
done

# The user's settings, all four options off, are read at start and written back at close.
printf '1\r\n1\r\n1\r\n1\r\n' > "$folder/qorvel.i2"
rm "$folder/readme.html"
run_until_closed
expected=$(printf '1\r\n1\r\n1\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n' | od -c)
[ "$(od -c < "$folder/qorvel.i2")" == "$expected" ] ||
    fail "the user's settings were not kept: $(od -c < "$folder/qorvel.i2")"
# The unpacked qorvel-cli reads the per-user pattern file and finds its Japanese messages under
# the package's share/locale.
mkdir -p "$work/pictures"
printf 'x' > "$work/pictures/a.jpg"
[ "$("$root/usr/bin/qorvel-cli" scan "$work/pictures" --pattern jpeg)" == "$work/pictures/a.jpg,a.jpg,"$'\r' ] ||
    fail "qorvel-cli did not scan with the per-user pattern file"
message=$(LC_ALL=ja_JP.UTF-8 "$root/usr/bin/qorvel-cli" titles "$work/missing" 2>&1 || true)
[ "$message" == "qorvel-cli: ファイル $work/missing は開けません." ] ||
    fail "qorvel-cli's Japanese message was: $message"

echo "$(basename "$deb") unpacked and run twice: $folder made, seeded and kept the settings"
