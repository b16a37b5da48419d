#!/bin/bash
# Installs the build into a staging prefix, makes it read-only and runs the installed
# programs as a user who is not root, with a fresh home: settings go to the user's own
# data folder, the factory folder is never written, an upgrade's new factory file reaches
# the user and a file the user changed (or deleted) stays as the user left it.
#   staged-install.sh BUILD_DIR
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"
cleanup() { chmod -R u+w "$work" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
prefix=$work/stage/usr

# Install into a prefix inside the scratch folder: every file must land inside it.
cmake --install "$build" --prefix "$prefix" > "$work/install.log"
grep -E '^-- (Installing|Up-to-date): ' "$work/install.log" | sed -E 's/^-- [A-Za-z-]+: //' > "$work/installed"
[ -s "$work/installed" ] || fail "the install reported no files"
if grep -v "^$prefix/" "$work/installed"; then fail "files installed outside the prefix (above)"; fi

for f in bin/keyloom bin/keyloomctl share/keyloom/modules/setting/apConfigD.bin \
         share/applications/org.example.Keyloom.desktop share/metainfo/org.example.Keyloom.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.example.Keyloom.svg \
         share/icons/hicolor/48x48/apps/org.example.Keyloom.png \
         share/icons/hicolor/256x256/apps/org.example.Keyloom.png \
         share/man/man1/keyloom.1.gz share/man/man1/keyloomctl.1.gz lib/udev/rules.d/70-keyloom.rules; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ ! -e "$prefix/bin/modules" ] || fail "a data folder beside the installed program"
# The README (which the logo opens) with every picture it shows, at the place it links.
doc=$prefix/share/doc/keyloom
[ -f "$doc/README.md" ] || fail "not installed: the README"
grep -o 'docs/screenshots/[^)]*\.png' "$doc/README.md" | sort -u > "$work/pictures"
[ -s "$work/pictures" ] || fail "the README shows no pictures"
while read -r picture; do
    [ -f "$doc/$picture" ] || fail "the README shows $picture, which is not installed beside it"
done < "$work/pictures"

factory=$prefix/share/keyloom/modules
fingerprint() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum) ; }
fingerprint "$factory" > "$work/factory.before"
chmod -R a-w,a+rX "$work/stage"

# A user who is not root, with a home of their own.
user_home=$work/home
mkdir -p "$user_home" "$work/run"
chmod 700 "$work/run"
if [ "$(id -u)" = 0 ]; then
    chown 65534:65534 "$user_home" "$work/run"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
else
    as_user=()
fi
# Under the sanitizers their options go along; the leak checker's suppression file is copied
# where that user can read it (the build may sit in a folder only root can enter).
lsan_options=${LSAN_OPTIONS:-}
if [[ $lsan_options =~ suppressions=([^:]+) ]]; then
    install -m 644 "${BASH_REMATCH[1]}" "$work/lsan.supp"
    lsan_options=${lsan_options/"${BASH_REMATCH[1]}"/"$work/lsan.supp"}
fi
run() {
    env -i PATH=/usr/bin:/bin HOME="$user_home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="$lsan_options" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
        "${as_user[@]}" "$@"
}
ctl() { run "$prefix/bin/keyloomctl" --virtual-keyboard="$user_home/keyboard.json" "$@"; }

[ "$(run id -u)" != 0 ] || fail "the programs would run as root"
run "$prefix/bin/keyloom" --version | grep -qx 'keyloom [0-9.]*' || fail "keyloom --version"
run "$prefix/bin/keyloom" --help | grep -q -- '--modules DIR' || fail "keyloom --help"
# Asking for help or the version needs no display.
env -i PATH=/usr/bin:/bin HOME="$user_home" "${as_user[@]}" "$prefix/bin/keyloom" --help > /dev/null \
    || fail "keyloom --help without a display"
run "$prefix/bin/keyloomctl" --version | grep -qx 'keyloomctl [0-9.]*' || fail "keyloomctl --version"

# The installed program finds its sound module (loaded with the first sound): its decoder
# run decodes the shipped sounds, compressed and plain.
for sound in 00.mp3 02.wav; do
    run "$prefix/bin/keyloom" --decode-sound "$prefix/share/keyloom/modules/media/$sound" > "$work/decoded" \
        || fail "keyloom --decode-sound $sound failed"
    [ "$(head -c 4 "$work/decoded")" = "pcm " ] || fail "keyloom --decode-sound $sound wrote no sound"
done

# First start: the user's folder is filled from the factory folder, the change lands there.
user=$user_home/.local/share/keyloom/modules
ctl led 3 4 2 1 5 0 0 > /dev/null
[ -f "$user/setting/apConfig.bin" ] || fail "the user's data folder was not filled"
[ "$(ctl led)" = "3 4 2 1 5 0 0" ] || fail "a second run does not see the change: $(ctl led)"
grep -q '3, 4, 2, 1, 5, 0, 0' "$user/setting/p1.bin" || fail "the change is not in the user's profile file"

out=$(run "$prefix/bin/keyloom" --smoke --virtual-keyboard="$user_home/keyboard.json" 2>&1) || fail "keyloom --smoke failed: $out"
echo "$out" | grep -q 'smoke: started in' || fail "keyloom --smoke: $out"
[ "$(ctl led)" = "3 4 2 1 5 0 0" ] || fail "the program lost the change: $(ctl led)"

# A user's own edit, and a file the user deleted on purpose.
echo "; mine" >> "$user/setting/apConfig.bin"
cp "$user/setting/apConfig.bin" "$work/apConfig.user"
rm "$user/macro/Macro. 064.bin"

# An upgrade: a new language appears and the factory's own apConfig changes.
chmod -R u+w "$factory"
printf '[font]\nfamily=Sans\n' > "$factory/i18n/lang_999999.ini"
echo "; upgraded" >> "$factory/setting/apConfig.bin"
fingerprint "$factory" > "$work/factory.before"
chmod -R a-w,a+rX "$factory"

[ "$(ctl led)" = "3 4 2 1 5 0 0" ] || fail "the upgrade lost the change"
cmp -s "$factory/i18n/lang_999999.ini" "$user/i18n/lang_999999.ini" || fail "the new factory file did not reach the user"
cmp -s "$work/apConfig.user" "$user/setting/apConfig.bin" || fail "the user's changed file was overwritten"
[ ! -e "$user/macro/Macro. 064.bin" ] || fail "a file the user deleted came back"

fingerprint "$factory" > "$work/factory.after"
cmp -s "$work/factory.before" "$work/factory.after" || fail "the factory folder changed at run time"
if find "$work/stage" -newer "$work/factory.before" | grep .; then fail "files under the prefix changed (above)"; fi
echo "staged install: all checks passed"
