#!/usr/bin/env bash
# Every text the sources mark for translation has a finished translation in every .ts file:
# lupdate brings copies of the .ts files up to date with the sources, and no entry of a copy
# may be unfinished (a text new since the last update comes in unfinished too).
# Usage: translations_complete.sh LUPDATE SOURCE_DIR TS_DIR
set -euo pipefail
lupdate=$1 sources=$2 ts_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts_dir"/*.ts "$work"/
"$lupdate" -silent -no-obsolete -locations none "$sources" -ts "$work"/*.ts
status=0
for ts in "$work"/*.ts; do
  untranslated=$(awk '/<source>/ { source = $0 } /type="unfinished"|<translation><\/translation>|<translation\/>/ { print source }' "$ts" |
                 sed -e 's/^ *<source>//' -e 's/<\/source>$//')
  if [[ -n "$untranslated" ]]; then
    echo "$(basename "$ts") lacks a translation of:"
    sed 's/^/  /' <<<"$untranslated"
    status=1
  fi
done
exit $status
