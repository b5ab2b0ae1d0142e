#!/usr/bin/env bash
# Builds the Debian package from a Release build and checks it with lintian, which must report
# no error and no warning but those the package overrides with a comment that says why, and its
# desktop files with their own validators. As root it then installs the package and, as an
# ordinary user, runs the installed program with a task in that user's
# ~/.config/quillmorrow/QUILLMO.INI and sees the task start; afterwards it removes what it
# installed. Without root that part is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
user=quillmorrow-check

# The package comes from the Release build with the tests and benchmarks built beside it (not
# run: the debug and sanitizer builds run them), so that code compiled only without Qt's debug
# checks is built on every run too; the installed files are the same as the release preset's.
echo "== package build (Release, tests and benchmarks built too)"
cmake --preset release-tests >/dev/null
cmake --build --preset release-tests -j "$(nproc)"
rm -f build/release-tests/quillmorrow_*.deb
(cd build/release-tests && cpack -G DEB >/dev/null)
deb=$(echo build/release-tests/quillmorrow_*.deb)

echo "== dependencies"
# Loaded at run time, so dpkg-shlibdeps cannot find them: a Wayland session without X11 gets no
# window without the toolkit's Wayland plugin, and the window styles need libxcb.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in qt6-wayland libxcb1; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" ||
    { echo "Depends lacks $needed: $depends"; exit 1; }
done

echo "== translations"
# The .qm files the build makes from translations/*.ts, and the module the program loads them with.
contents=$(dpkg-deb -c "$deb")
for ts in translations/*.ts; do
  qm=./usr/share/quillmorrow/translations/$(basename "${ts%.ts}").qm
  grep -q " $qm\$" <<<"$contents" || { echo "the package lacks $qm"; exit 1; }
done
grep -q " ./usr/lib/quillmorrow/quillmorrow-translations.so\$" <<<"$contents" ||
  { echo "the package lacks its translations module"; exit 1; }

echo "== lintian"
# Each override in the package's overrides file comes after a comment that gives its reason.
overrides=$(dpkg-deb --fsys-tarfile "$deb" |
  tar -xOf - ./usr/share/lintian/overrides/quillmorrow 2>/dev/null || true)
unexplained=$(awk '/^#/ { reason = 1; next } /^[[:space:]]*$/ { reason = 0; next }
                   !reason { print } { reason = 0 }' <<<"$overrides")
[[ -z "$unexplained" ]] || { echo "lintian overrides without a reason:"; echo "$unexplained"; exit 1; }
report=$(lintian --fail-on error,warning --info "$deb" 2>&1) || { echo "$report"; exit 1; }
grep -v 'running with root privileges' <<<"$report" || true

echo "== desktop entry, metainfo, manual page"
desktop-file-validate data/*.desktop
appstreamcli validate --no-net data/*.metainfo.xml
manual_warnings=$(groff -man -ww -z data/quillmorrow.1 2>&1)
[[ -z "$manual_warnings" ]] || { echo "$manual_warnings"; exit 1; }

if [[ $(id -u) -ne 0 ]]; then
  echo "== not root: skipping installing the package and running it as another user"
  exit 0
fi

echo "== installing $deb"
was_installed=$(dpkg-query -W -f='${Status}' quillmorrow 2>/dev/null | grep -c "ok installed" || true)
made_user=0
work=$(mktemp -d)
stop() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}
runtime=
left_behind=()
cleanup() {
  set +e
  [[ -n "${pid:-}" ]] && stop
  # What the runs made in /tmp for the user: its runtime folder and the program's fallback one.
  [[ -n "$runtime" ]] && rm -rf "$runtime"
  for folder in "${left_behind[@]}"; do
    rm -rf "$folder"
  done
  [[ $made_user -eq 1 ]] && userdel -r "$user" 2>/dev/null
  [[ $was_installed -eq 0 ]] && dpkg --purge quillmorrow >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
dpkg -i "$deb" >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -f -y -qq
systemd-analyze verify /usr/share/systemd/user/quillmorrow.service
[[ "$(quillmorrow --version)" == "quillmorrow 1.0" ]]
# The installed program finds its translations; under C it speaks as written.
said_de=$(LANG=de_DE.UTF-8 quillmorrow --settings "$work/none.ini" --pause Nothing 2>&1 || true)
[[ "$said_de" == "quillmorrow: keine Aufgabe namens „Nothing“ in $work/none.ini" ]] ||
  { echo "not in German: $said_de"; exit 1; }
said_c=$(LANG=C quillmorrow --settings "$work/none.ini" --pause Nothing 2>&1 || true)
[[ "$said_c" == "quillmorrow: no task named 'Nothing' in $work/none.ini" ]] ||
  { echo "not as written: $said_c"; exit 1; }

if ! id "$user" >/dev/null 2>&1; then
  useradd --create-home --shell /bin/sh "$user"
  made_user=1
fi
home=$(getent passwd "$user" | cut -d: -f6)
uid=$(id -u "$user")
# The user gets a runtime folder of its own, as a login session gives one, removed afterwards;
# the folders the program or Qt would make in /tmp without one go too, unless they were there.
runtime=$(mktemp -d /tmp/quillmorrow-check-runtime.XXXXXX)
chown "$user:" "$runtime"
chmod 0700 "$runtime"
for folder in "/tmp/quillmorrow-$uid" "/tmp/runtime-$user"; do
  [[ -e "$folder" ]] || left_behind+=("$folder")
done
# Runs a command as the user; setpriv and env exec it, so that $! is the command's own id.
as_user=(setpriv --reuid="$user" --regid="$user" --init-groups
         env -i HOME="$home" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 XDG_RUNTIME_DIR="$runtime")

echo "== the installed window module opens"
"${as_user[@]}" QT_QPA_PLATFORM=offscreen quillmorrow >"$work/window.log" 2>&1 &
pid=$!
sleep 1
kill -0 "$pid" || { cat "$work/window.log"; exit 1; }
stop

echo "== a task in $home/.config/quillmorrow/QUILLMO.INI starts"
"${as_user[@]}" mkdir -p "$home/.config/quillmorrow"
"${as_user[@]}" rm -f "$home/started"
printf '#!/bin/sh\ndate +%%T > "$HOME/started"\n' | "${as_user[@]}" tee "$home/stamp.sh" >/dev/null
"${as_user[@]}" chmod +x "$home/stamp.sh"
printf '[General]\nNoTasks=1\nTask1=Stamp\n\n[Stamp]\nType=3\nDayNo=20\nTime=10:05\nPath=%s\n' \
  "$home/stamp.sh" | "${as_user[@]}" tee "$home/.config/quillmorrow/QUILLMO.INI" >/dev/null
# The wall clock is moved to three seconds before the task's minute, by an offset that the
# started task shares (reckoned in the user's environment, so in the program's time zone).
offset=$(printf '%+ds' $(( $("${as_user[@]}" date -d '2026-12-20 10:04:57' +%s) - $(date +%s) )))
libfaketime=$(dpkg -L libfaketime | grep '/libfaketime.so.1$')
"${as_user[@]}" LD_PRELOAD="$libfaketime" FAKETIME="$offset" \
  FAKETIME_DONT_FAKE_MONOTONIC=1 quillmorrow invisible >"$work/run.log" 2>&1 &
pid=$!
# In the second before the minute the start waits, readied, in the installed starter.
readied=0
for _ in $(seq 100); do
  [[ -s "$home/started" ]] && break
  pgrep -u "$user" -x quillmorrow-sta >/dev/null && readied=1
  sleep 0.1
done
[[ -s "$home/started" ]] || { echo "the task did not start"; cat "$work/run.log"; exit 1; }
[[ $readied -eq 1 ]] || { echo "no starter was seen readying the task"; exit 1; }
grep -q '^10:05:0' "$home/started" || { echo "started at $(cat "$home/started")"; exit 1; }
stop
[[ ! -e /usr/bin/QUILLMO.INI ]]
echo "== the installed program started its task at $(cat "$home/started"), readied ahead"
