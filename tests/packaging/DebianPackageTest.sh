#!/usr/bin/env bash
# Makes the Debian package from a build folder into a scratch folder, unpacks
# it there and checks what it carries, its modes and what it depends on.
# Usage: DebianPackageTest.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --build "$build" --target melovia > /dev/null
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    echo "FAIL: cpack" >&2
    exit 1
fi
deb="$scratch/out/melovia_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$scratch/out" >&2; echo "FAIL: no $deb" >&2; exit 1; }
dpkg-deb -x "$deb" "$scratch/root"
root="$scratch/root"

# The player and its modules, nothing else: no demo service, tests,
# benchmarks or tools. The player looks for its modules in ../lib/<arch>/melovia.
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expected="usr/bin/melovia
usr/lib/$arch/melovia/libmelovia-audio.so
usr/lib/$arch/melovia/libmelovia-curl.so
usr/lib/$arch/melovia/libmelovia-ffmpeg.so
usr/lib/$arch/melovia/libmelovia-midi.so
usr/share/applications/melovia.desktop
usr/share/doc/melovia/changelog.gz
usr/share/doc/melovia/copyright
usr/share/icons/hicolor/16x16/apps/melovia.png
usr/share/icons/hicolor/256x256/apps/melovia.png
usr/share/icons/hicolor/32x32/apps/melovia.png
usr/share/icons/hicolor/48x48/apps/melovia.png
usr/share/man/man1/melovia.1.gz
usr/share/metainfo/io.github.melovia.Melovia.metainfo.xml"
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "payload differs:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"

[ -x "$root/usr/bin/melovia" ] || fail "the player is not executable"
file -b "$root/usr/bin/melovia" | grep -q 'ELF 64-bit.*stripped' || fail "the player: $(file -b "$root/usr/bin/melovia")"
file -b "$root/usr/bin/melovia" | grep -q 'not stripped' && fail "the player is not stripped"
for module in "$root"/usr/lib/"$arch"/melovia/*.so; do
    file -b "$module" | grep -q 'ELF 64-bit.*shared object.*, stripped' || fail "$module: $(file -b "$module")"
done
for size in 16 32 48 256; do
    file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/melovia.png" |
        grep -q "PNG image data, $size x $size" || fail "icon ${size}x${size}"
done
grep -qx 'Exec=melovia' "$root/usr/share/applications/melovia.desktop" || fail "desktop entry's Exec"
grep -qx 'Icon=melovia' "$root/usr/share/applications/melovia.desktop" || fail "desktop entry's Icon"
grep -qF '<launchable type="desktop-id">melovia.desktop</launchable>' \
    "$root/usr/share/metainfo/io.github.melovia.Melovia.metainfo.xml" || fail "metainfo's launchable"
man=$(gzip -dc "$root/usr/share/man/man1/melovia.1.gz") || fail "man page is not gzip data"
for word in '.TH MELOVIA 1' 'стили.txt' 'libSkinFeature.so' 'MELOVIA_AUDIO_OUTPUT=silent' \
            'audio.txt' 'Spisok.txt' 'Temp.pls' '<title>.mp3'; do
    grep -qF -- "$word" <<< "$man" || fail "man page lacks $word"
done

# Owned by root, directories 755 and files 644 (the player 755), whatever the umask.
contents=$(dpkg-deb -c "$deb")
grep -v ' root/root ' <<< "$contents" && fail "entries not owned by root"
grep '^d' <<< "$contents" | grep -v '^drwxr-xr-x ' && fail "directories not 755"
grep '^-' <<< "$contents" | grep -v -e '^-rw-r--r-- ' -e '^-rwxr-xr-x .*/usr/bin/melovia$' &&
    fail "files with other modes"

# Dependencies computed from the player's libraries.
info=$(dpkg-deb -I "$deb")
grep -q '^ Package: melovia$' <<< "$info" || fail "package name"
grep -q "^ Version: $version\$" <<< "$info" || fail "version"
depends=$(grep '^ Depends:' <<< "$info") || fail "no Depends"
for library in libc6 libqt6widgets6 libqt6gui6 libqt6core6 libcurl4 libpng16-16 libsdl2 \
               libavcodec libavformat libfluidsynth libmpg123 libkissfft qt6-wayland fonts-liberation; do
    grep -q "$library" <<< "$depends" || fail "Depends lacks $library: $depends"
done

# Debian's own checks, where installed: errors fail, warnings are shown.
if command -v lintian > /dev/null; then
    report=$(lintian "$deb" 2>&1) || true
    [ -n "$report" ] && echo "$report"
    grep -q '^E: ' <<< "$report" && fail "lintian reports errors"
fi

[ "$failures" -eq 0 ] || exit 1
echo "OK: $deb"
