#!/usr/bin/env bash
# The release as a user gets it:
#   1. scripts/release.sh twice, into build/release and into a folder of
#      another path, from clean trees each time: the same SHA256SUMS;
#   2. the .deb unpacks (dpkg-deb -x) with every part where it belongs, its
#      quenvar-cli answers, its man page renders without a warning;
#   3. the .zip unpacks (unzip) to the two programs, README and LICENSE, and
#      its quenvar-cli.exe answers under Wine;
#   4. the .tar.gz unpacks to the page, the same page the .deb holds;
#   5. a consumer project (tests/install/consumer) finds the library with
#      find_package(Quenvar CONFIG) under `cmake --install build/host --prefix`
#      and under the unpacked .deb's /usr, and through pkg-config;
#   6. the bash completion loads (alone and through bash-completion's loader),
#      offers every option of --help and no other, values the program takes;
#      the zsh completion loads through compinit and lists values in a zsh
#      on a pseudo-terminal (zsh_complete.zsh).
# Prints "ok -"/"FAIL -" lines and "install: N passed, N failed"; non-zero on
# any failure.
#
#   tests/install/run.sh
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
# shellcheck source=scripts/require.sh
source scripts/require.sh
require_commands dpkg-deb unzip tar wine man pkg-config zsh g++
require_files /usr/share/bash-completion/bash_completion

work="$root/build/install-test"
rm -rf "$work/run"
mkdir -p "$work/run"
run="$work/run"
passed=0
failed=0
check() {  # check NAME COMMAND...: the command's status decides
  local name=$1
  shift
  if "$@" > "$run/last.log" 2>&1; then
    echo "ok - $name"
    passed=$((passed + 1))
  else
    echo "FAIL - $name"
    sed 's/^/    /' "$run/last.log" | head -20
    failed=$((failed + 1))
  fi
}
same() {  # same EXPECTED COMMAND...: the command succeeds and prints EXPECTED
  local expected=$1 got
  shift
  got=$("$@") || { echo "exit status $? from $*"; return 1; }
  [ "$got" = "$expected" ] || { printf 'expected: %s\n     got: %s\n' "$expected" "$got"; return 1; }
}

# ---------------------------------------------------------------- 1. twice the same bytes
echo "== scripts/release.sh, twice"
if ! bash scripts/release.sh > "$run/release-1.log" 2>&1 ||
  ! bash scripts/release.sh "$run/again" > "$run/release-2.log" 2>&1; then
  tail -20 "$run"/release-*.log
  echo "FAIL - scripts/release.sh"
  echo "install: $passed passed, $((failed + 1)) failed"
  exit 1
fi
rel="$root/build/release"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$rel.trees/host/CMakeCache.txt")
deb=$(ls "$rel"/quenvar_"$version"_*.deb)
zip="$rel/quenvar-$version-win32.zip"
tgz="$rel/quenvar-web-$version.tar.gz"
check "release.sh makes the .deb, the .zip and the .tar.gz" test -f "$deb" -a -f "$zip" -a -f "$tgz"
check "SHA256SUMS holds the three packages' sums" bash -c "cd '$rel' && [ \$(wc -l < SHA256SUMS) = 3 ] && sha256sum -c --quiet SHA256SUMS"
check "a second release from other trees gives the same bytes" cmp "$rel/SHA256SUMS" "$run/again/SHA256SUMS"
cat "$rel/SHA256SUMS"

# ---------------------------------------------------------------- 2. the .deb
echo "== the .deb"
d="$run/deb"
check "dpkg-deb -x unpacks the .deb" dpkg-deb -x "$deb" "$d"
check "the .deb is package quenvar, version $version" \
  same "quenvar $version" dpkg-deb --show --showformat='${Package} ${Version}' "$deb"
libdir=$(dirname "$(find "$d/usr/lib" -name libquenvar_inspect.a)")
check "the .deb holds every part where it belongs" bash -c "cd '$d' && ls usr/bin/quenvar-cli \
  usr/share/man/man1/quenvar-cli.1 usr/share/bash-completion/completions/quenvar-cli \
  usr/share/zsh/site-functions/_quenvar-cli usr/share/quenvar/web/index.html usr/share/quenvar/web/quenvar.wasm \
  usr/share/doc/quenvar/LICENSE usr/share/doc/quenvar/README.md usr/include/quenvar/inspect.h \
  '$libdir'/libquenvar_inspect.a '$libdir'/libquenvar_convert.a '$libdir'/cmake/Quenvar/QuenvarConfig.cmake \
  '$libdir'/pkgconfig/quenvar.pc"
check "the .deb's headers are the public ones only" \
  same "float_convert.h inspect.h int_convert.h rounding.h uint128.h" bash -c "ls '$d/usr/include/quenvar' | xargs"
check "the .deb's quenvar-cli: 0.1 is binary32 3DCCCCCD" \
  same $'line\tinput\tstatus\terror\tbyte\tbinary32_pattern\n1\t0.1\tok\t\t\t3DCCCCCD' \
  "$d/usr/bin/quenvar-cli" -o tsv -F pattern -t single 0.1
man_page="$d/usr/share/man/man1/quenvar-cli.1"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" 2> "$run/man.err" | col -b > "$run/man.txt"
check "man -l shows the man page without a warning" bash -c "[ -s '$run/man.txt' ] && [ ! -s '$run/man.err' ] || cat '$run/man.err'"
sections=$(grep -E '^[A-Z][A-Z ]+$' "$run/man.txt" | xargs)
check "the man page's sections" same "NAME SYNOPSIS DESCRIPTION OPTIONS FORMATS FIELDS EXIT STATUS EXAMPLES SEE ALSO" \
  echo "$sections"
options=$(LC_ALL=C "$d/usr/bin/quenvar-cli" --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
check "the man page names every option of --help" bash -c "for o in $(echo $options); do
  grep -q -- \"\$o\" '$run/man.txt' || { echo \"missing \$o\"; exit 1; }; done"
check "the man page dates from the commit" \
  grep -q "^\\.TH QUENVAR-CLI \"1\" \"$(LC_ALL=C date -u -d "@${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}" '+%B %Y')\"" "$man_page"

# ---------------------------------------------------------------- 3. the .zip
echo "== the .zip"
z="$run/zip"
check "unzip unpacks the .zip" unzip -q "$zip" -d "$z"
check "the .zip holds the two programs, README and LICENSE" \
  same "quenvar-$version-win32/LICENSE quenvar-$version-win32/README.md quenvar-$version-win32/quenvar-cli.exe quenvar-$version-win32/quenvar.exe" \
  bash -c "cd '$z' && find . -type f -printf '%P\n' | sort | xargs"
check "the .zip's quenvar.exe is a 32-bit Windows GUI program" \
  bash -c "file '$z/quenvar-$version-win32/quenvar.exe' | grep -q 'PE32 executable (GUI) Intel 80386'"
# The prefix tests/cli/run-wine.sh makes for the same program (1.3 GB each).
export WINEPREFIX="$root/build/win32/cli-wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY
mkdir -p "$(dirname "$WINEPREFIX")"
[ -d "$WINEPREFIX" ] || wineboot -i > /dev/null 2>&1
check "the .zip's quenvar-cli.exe under Wine: 0.1 is binary32 3DCCCCCD" \
  same $'line\tinput\tstatus\terror\tbyte\tbinary32_pattern\n1\t0.1\tok\t\t\t3DCCCCCD' \
  bash -c "wine '$z/quenvar-$version-win32/quenvar-cli.exe' -o tsv -F pattern -t single 0.1 | tr -d '\r'"
wineserver -k 2> /dev/null

# ---------------------------------------------------------------- 4. the .tar.gz
echo "== the .tar.gz"
t="$run/tgz"
mkdir -p "$t"
check "tar unpacks the .tar.gz" tar -xzf "$tgz" -C "$t"
page="$t/quenvar-web-$version"
check "the .tar.gz holds the .deb's page and the LICENSE" \
  bash -c "diff -r -x LICENSE '$page' '$d/usr/share/quenvar/web' && cmp '$page/LICENSE' LICENSE"
check "every file index.html loads is in the .tar.gz" bash -c "cd '$page' &&
  refs=\$(grep -oE '(src|href)=\"[^\"]+\"' index.html | sed -E 's/^[a-z]+=\"(.*)\"$/\\1/') && [ -n \"\$refs\" ] &&
  for r in \$refs; do [ -f \"\$r\" ] || { echo \"missing \$r\"; exit 1; }; done"

# ---------------------------------------------------------------- 5. the library
echo "== the library"
prefix="$run/prefix"
cmake --preset host > /dev/null &&
  cmake --build build/host --target quenvar-cli quenvar_man_page quenvar_inspect quenvar_convert -j 6 > /dev/null
check "cmake --install build/host --prefix" cmake --install build/host --prefix "$prefix"
consumer() {  # consumer NAME PREFIX: configure, build and run the consumer against PREFIX
  cmake -S tests/install/consumer -B "$run/consumer-$1" -DCMAKE_PREFIX_PATH="$2" &&
    cmake --build "$run/consumer-$1" &&
    same "0.1 3DCCCCCD" "$run/consumer-$1/shortest" 0.1
}
check "find_package(Quenvar CONFIG) in the installed prefix: shortest 0.1 as binary32" consumer prefix "$prefix"
check "find_package(Quenvar CONFIG) in the unpacked .deb's /usr" consumer deb "$d/usr"
check "pkg-config --cflags --libs quenvar from the .deb builds the consumer" bash -c "
  flags=\$(PKG_CONFIG_PATH='$libdir/pkgconfig' pkg-config --cflags --libs quenvar) &&
  g++ -std=c++17 -o '$run/shortest-pc' tests/install/consumer/shortest.cpp \$flags &&
  [ \"\$('$run/shortest-pc' 1.5)\" = '1.5 3FC00000' ]"
check "find_package asking for version 0.10 refuses $version" bash -c "! cmake -S tests/install/consumer \
  -B '$run/consumer-newer' -DCMAKE_PREFIX_PATH='$prefix' -DQUENVAR_WANTED=0.10"

# ---------------------------------------------------------------- 6. shell completion
echo "== completion"
bash_file="$d/usr/share/bash-completion/completions/quenvar-cli"
check "the bash completion loads" same "complete -F _quenvar_cli quenvar-cli" \
  bash -c "source '$bash_file' && complete -p quenvar-cli"
check "bash-completion's loader finds it in the .deb's share" same "complete -F _quenvar_cli quenvar-cli" \
  env XDG_DATA_DIRS="$d/usr/share" BASH_COMPLETION_USER_DIR=/nonexistent bash -c \
  "source /usr/share/bash-completion/bash_completion && _comp_load quenvar-cli 2>/dev/null || __load_completion quenvar-cli; complete -p quenvar-cli"
# complete LINE: what the completion offers for the last word of LINE (a
# trailing space starts a new, empty word).
complete_line() {
  bash -c 'source "$1"; read -ra COMP_WORDS <<< "$2"; [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _quenvar_cli; echo "${COMPREPLY[*]}"' _ "$bash_file" "$1"
}
while IFS='|' read -r line expected; do
  check "bash completes '$line' with '$expected'" same "$expected" complete_line "$line"
done << 'EOF_CASES'
quenvar-cli -t bi|binary16 binary32 binary64 binary128
quenvar-cli --to = bi|binary16 binary32 binary64 binary128
quenvar-cli -t binary32,bf|binary32,bfloat16
quenvar-cli -f x|x87
quenvar-cli -r n|nearest-even nearest-away
quenvar-cli -o |text tsv json
quenvar-cli -F pattern,sh|pattern,shortest
quenvar-cli --u32 |dec hex
quenvar-cli --int 1|16
quenvar-cli --lang |en zh
quenvar-cli -j |
quenvar-cli --l|--le --lang
quenvar-cli -- --l|
quenvar-cli 0.|
EOF_CASES
offered_long_options() { complete_line "quenvar-cli --" | tr ' ' '\n' | sort -u | xargs; }
check "bash offers exactly the long options of --help" same "$(echo $options)" offered_long_options
# values_taken WORDS COMMAND...: every value offered after WORDS is taken by
# COMMAND, in which V stands for the value.
values_taken() {
  local values v
  values=$(complete_line "quenvar-cli $1") && [ -n "$values" ] || { echo "nothing offered"; return 1; }
  shift
  for v in $values; do
    "$d/usr/bin/quenvar-cli" "${@//V/$v}" > /dev/null || { echo "refused: ${*//V/$v}"; return 1; }
  done
}
check "every format offered after -t is taken" values_taken "-t " -t V 1
check "every format offered after -f is taken" values_taken "-f " -f V 0x0
check "every direction offered after -r is taken" values_taken "-r " -r V 1
check "every output format offered after -o is taken" values_taken "-o " -o V 1
check "every field group offered after -F is taken" values_taken "-F " -o tsv -F V 1
check "every field offered after --u32 is taken" values_taken "--u32 " --window --u32 V 1
check "every width offered after --int is taken" values_taken "--int " --int V 1
check "every language offered after --lang is taken" values_taken "--lang " --lang V 1
check "the zsh completion loads through compinit" same "_quenvar-cli" \
  zsh -f -c "fpath=('$d/usr/share/zsh/site-functions' \$fpath); autoload -Uz compinit;
    compinit -u -d '$run/zcompdump'; print -r -- \$_comps[quenvar-cli]"
while IFS='|' read -r line expected; do
  check "zsh lists for '$line' '$expected'" same "$expected" \
    bash -c "timeout 60 zsh -f tests/install/zsh_complete.zsh '$d/usr/share/zsh/site-functions' '$line' | xargs"
done << 'EOF_CASES'
quenvar-cli -t bi|binary128 binary16 binary32 binary64
quenvar-cli -f b|bfloat16 binary128 binary16 binary32 binary64
quenvar-cli -r n|nearest-away nearest-even
quenvar-cli -o |json text tsv
quenvar-cli --u32 |dec hex
quenvar-cli --lang |en zh
EOF_CASES
check "the zsh completion names every long option of --help" bash -c "for o in $(echo $options); do
  grep -q -- \"\$o[]=[}+]\" '$d/usr/share/zsh/site-functions/_quenvar-cli' || { echo \"missing \$o\"; exit 1; }; done"

echo "install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
