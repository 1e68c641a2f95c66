#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) and checks the layout:
# the programs, the read-only delivered files, the desktop files, icons,
# manual pages and completion in their places; that the installed tool finds
# its delivered files from its own location, provisions an application folder
# outside the prefix (the per-user one by default), lists the stocks, and
# never writes below the prefix; that the completion offers the stock codes.
#   check_install.sh BUILD_DIR
set -uo pipefail
build=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrane-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage=$work/stage
prefix=/usr
root=$stage$prefix
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
}

for f in bin/kestrane-cli share/applications/fr.kestrane.Kestrane.desktop \
         share/metainfo/fr.kestrane.Kestrane.metainfo.xml share/icons/hicolor/scalable/apps/kestrane.svg \
         share/bash-completion/completions/kestrane-cli share/doc/kestrane/copyright \
         share/doc/kestrane/changelog.gz share/kestrane/param.cgd share/kestrane/13000.cgd \
         share/kestrane/coursB.cgd share/kestrane/CAC40.dat; do
  [ -f "$root/$f" ] || fail "$f is not installed"
done
if [ -x "$build/dist/kestrane" ]; then
  for f in bin/kestrane share/icons/hicolor/48x48/apps/kestrane.png share/icons/hicolor/256x256/apps/kestrane.png; do
    [ -f "$root/$f" ] || fail "$f is not installed"
  done
fi
if command -v help2man >/dev/null; then
  for f in share/man/man1/kestrane-cli.1.gz; do
    [ -f "$root/$f" ] || fail "$f is not installed"
  done
  if command -v man >/dev/null; then
    page=$(MANWIDTH=100 man -l "$root/share/man/man1/kestrane-cli.1.gz" 2>/dev/null)
    for word in stocks provision forecast KESTRANE_APP_DIR; do
      grep -q "$word" <<<"$page" || fail "the manual page of kestrane-cli does not mention $word"
    done
  fi
fi
delivered=$(find "$root/share/kestrane" -type f | wc -l)
expected=$(wc -l <"$build/data/delivered_files.txt")
[ "$delivered" -eq "$expected" ] || fail "$delivered delivered files installed, $expected expected"
writable=$(find "$root/share/kestrane" -type f -perm /022 | head -3)
[ -z "$writable" ] || fail "delivered files writable by others: $writable"
[ -z "$(find "$root/share/kestrane" -mindepth 1 -type d)" ] || fail "folders below share/kestrane"

# The tree below the prefix, to compare after the runs.
snapshot() { (cd "$stage" && find . -printf '%p %s %T@ %m\n' | sort); }
before=$(snapshot)

cli=$root/bin/kestrane-cli
export ASAN_OPTIONS=detect_leaks=0
version=$("$cli" --version) || fail "kestrane-cli --version"
grep -q "^kestrane-cli [0-9]" <<<"$version" || fail "version: $version"
# No --app-dir, no KESTRANE_APP_DIR: the per-user data folder.
home=$work/home
mkdir -p "$home"
env -u KESTRANE_APP_DIR -u XDG_DATA_HOME HOME="$home" "$cli" provision >"$work/out" 2>&1 ||
  { cat "$work/out" >&2; fail "provision into the per-user folder"; }
app=$home/.local/share/kestrane
[ -f "$app/ctns/13000.cgd" ] && [ -f "$app/gestn/param.cgd" ] && [ -f "$app/ia/CAC40.dat" ] ||
  fail "the per-user folder was not provisioned from the installed files"
[ -w "$app/gestn/param.cgd" ] || fail "a provisioned file is not writable by its user"
"$cli" --app-dir "$work/app" provision >"$work/out" 2>&1 || { cat "$work/out" >&2; fail "provision --app-dir"; }
"$cli" --app-dir "$work/app" stocks --csv >"$work/stocks" 2>&1 || { cat "$work/stocks" >&2; fail "stocks"; }
grep -q '^13000,Microsoft,' "$work/stocks" || fail "stocks does not list 13000: $(cat "$work/stocks")"
# The program's own folder is never the data folder.
if "$cli" --app-dir "$root/share/kestrane" provision >/dev/null 2>&1; then
  fail "the installed delivered files' folder was accepted as the data folder"
fi
after=$(snapshot)
[ "$before" = "$after" ] || fail "the installed program wrote below the prefix: $(diff <(echo "$before") <(echo "$after") | head -5)"

# The completion offers the commands and the stock codes of the folder.
if [ -f /usr/share/bash-completion/bash_completion ]; then
  complete_words() {
    bash -c '
      source /usr/share/bash-completion/bash_completion
      source "$1"
      shift
      COMP_WORDS=("$@")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      COMP_LINE="${COMP_WORDS[*]}"
      COMP_POINT=${#COMP_LINE}
      _kestrane_cli
      printf "%s\n" "${COMPREPLY[@]}"
    ' _ "$root/share/bash-completion/completions/kestrane-cli" "$@"
  }
  got=$(complete_words "$cli" --app-dir "$work/app" forecast --stock 120)
  [ "$(echo $got)" = "12007 12040" ] || fail "completion of --stock 120: $got"
  got=$(complete_words "$cli" sto)
  [ "$got" = stocks ] || fail "completion of sto: $got"
  got=$(complete_words "$cli" stocks --)
  [ "$(echo $got)" = "--csv --market --help" ] || fail "completion of stocks --: $got"
else
  echo "bash-completion is not installed: completion not checked"
fi

if ((failures)); then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "installed layout checked: $delivered delivered files"
