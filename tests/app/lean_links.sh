#!/bin/sh
# The windowless program maps the C library and little else: every library the dynamic loader
# would map for it must be one of those named after the program (by file name). Qt comes only
# with the window and notices modules; libstdc++ is linked in; a library that slips in (the
# maths library for one function, a bus library) fails the test, named, since each one mapped
# costs the idle run its pages in resident memory.
program="$1"
shift
libraries=$(ldd "$program") || { echo "ldd cannot read $program" >&2; exit 1; }
unexpected=""
for library in $(printf '%s\n' "$libraries" | awk '{ print $1 }'); do
    name=${library##*/}
    allowed=no
    for expected in "$@"; do
        [ "$name" = "$expected" ] && allowed=yes
    done
    [ $allowed = yes ] || unexpected="$unexpected $name"
done
if [ -n "$unexpected" ]; then
    echo "$program maps more than it should:$unexpected" >&2
    printf '%s\n' "$libraries" >&2
    exit 1
fi
