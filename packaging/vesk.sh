#!/bin/sh
# vesk: starts Vesk Desktop in this terminal. The desktop keeps its files
# (vesk.cfg, the batch files it hands programs over with) in its home
# directory, which the installed program's own directory cannot be: each
# user gets one in $XDG_DATA_HOME/vesk, else ~/.local/share/vesk, made on
# first use.
set -e

lib=/usr/lib/vesk
share=/usr/share/vesk

data=${XDG_DATA_HOME:-}
case $data in
/*) ;;
*)
    if [ -z "${HOME:-}" ]; then
        echo "vesk: neither XDG_DATA_HOME nor HOME names a directory for Vesk's files" >&2
        exit 1
    fi
    data=$HOME/.local/share
    ;;
esac
home=$data/vesk
mkdir -p "$home"

# The tour is the user's to edit; the help file and the program stay the
# package's. The desktop starts itself again from its home directory after
# every program it runs, so vesk.exe is found there.
[ -e "$home/vesk.doc" ] || cp "$share/vesk.doc" "$home/vesk.doc"
[ ! -e "$share/vesk.hlp" ] || ln -sfn "$share/vesk.hlp" "$home/vesk.hlp"
ln -sfn "$lib/vesk.exe" "$home/vesk.exe"

VESK=$home
export VESK
exec "$lib/vesk.exe" "$@"
