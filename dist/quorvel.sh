#!/bin/sh
# quorvel: starts the Quorvel launcher in the player's data folder, $XDG_DATA_HOME/quorvel
# (~/.local/share/quorvel by default). The launcher keeps its files (Games/, Temp/,
# Quorvel.dat, config.dat) in its current folder. Arguments go to the program unchanged.
set -eu

# The program lives in lib/quorvel/ beside this command's bin/, wherever the tree is installed.
self=$(readlink -f -- "$0")
program=${self%/*}/../lib/quorvel/Quorvel

# Options that only print need no data folder.
for arg in "$@"; do
  case $arg in
    -h | --help | --help-all | -v | --version) exec "$program" "$@" ;;
  esac
done

# A relative XDG_DATA_HOME is invalid under the base directory rules and is ignored.
case ${XDG_DATA_HOME:-} in
  /*) data_home=$XDG_DATA_HOME ;;
  *)
    case ${HOME:-} in
      /*) data_home=$HOME/.local/share ;;
      *) echo "quorvel: HOME is not set to an absolute folder; cannot find the data folder" >&2; exit 1 ;;
    esac
    ;;
esac
data=$data_home/quorvel

# Missing folders are made owner-only (the saved login lives here); an existing folder keeps
# the modes its owner gave it, as the base directory rules ask.
(umask 077 && mkdir -p -- "$data")
cd -- "$data"
exec "$program" "$@"
