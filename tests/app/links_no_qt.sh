#!/bin/sh
# The program links no Qt: the windowless run and every command of the command line start
# without the toolkit, which only the loadable window and notices modules bring. Every library
# the dynamic loader would map for it is listed; any of Qt's fails the test, named.
program="$1"
libraries=$(ldd "$program") || { echo "ldd cannot read $program" >&2; exit 1; }
qt=$(printf '%s\n' "$libraries" | grep -i 'libQt')
if [ -n "$qt" ]; then
    echo "$program links Qt:" >&2
    printf '%s\n' "$qt" >&2
    exit 1
fi
