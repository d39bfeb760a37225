#!/usr/bin/env bash
# valtrin-cli's completion for one shell, installed by the install rules into
# a scratch root and found there by the shell's own lookup: the file loads
# without a word on stderr; the options it offers are exactly those
# `valtrin-cli --help` lists (none missing, none the program does not take);
# and, where the shell can be driven from a script, the directory to rename
# is completed from directories alone and --settings from files.
# A shell that is not installed skips the check (exit 77), saying so.
# Usage: check-completion.sh bash|zsh|fish BUILD_DIR
set -euo pipefail
shell="$1"
build="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/help-options.sh"
command -v "$shell" >/dev/null || { echo "SKIP: $shell is not installed" >&2; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
DESTDIR="$root" cmake --install "$build" --component cli --prefix /usr >/dev/null
share="$root/usr/share"
# A folder to complete in: a directory and a file of settings.
scratch="$work/scratch"
mkdir -p "$scratch/Fotky"
touch "$scratch/fotky.reg"
# No configuration of the user's own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
export XDG_DATA_DIRS="$share"
# fish loads the completion of a command only when it finds the command.
export PATH="$root/usr/bin:$PATH"

fail() { echo "$*" >&2; exit 1; }
# loads SCRIPT: runs it in the shell, which must say nothing on stderr.
loads() {
  local errors
  errors="$(cd "$scratch" && "$shell" -c "$1" 2>&1 >/dev/null)" || fail "$shell failed: $errors"
  [ -z "$errors" ] || fail "$shell said: $errors"
}
# The result of SCRIPT in the shell, run in the scratch folder.
run() { (cd "$scratch" && "$shell" -c "$1"); }

case "$shell" in
  bash)
    file="$share/bash-completion/completions/valtrin-cli"
    loads "source '$file'"
    # bash-completion finds the file by the command's name and loads it.
    # The words before the cursor, then what the completion offers there.
    offer='source /usr/share/bash-completion/bash_completion
           __load_completion valtrin-cli || { echo "bash-completion finds no completion" >&2; exit 1; }
           function="$(complete -p valtrin-cli | sed -n "s/.* -F \([^ ]*\) .*/\1/p")"
           # compopt works only while bash completes; its options are not checked here.
           compopt() { :; }
           offer() {
             COMP_WORDS=(valtrin-cli "$@"); COMP_CWORD=$#; COMPREPLY=()
             "$function" valtrin-cli "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
             printf "%s\n" "${COMPREPLY[@]}" | sort
           }'
    offered="$(run "$offer; offer -")"
    [ "$(run "$offer; offer ''")" = "Fotky" ] || fail "the directory is not completed from directories alone"
    run "$offer; offer --settings ''" | grep -qx fotky.reg || fail "--settings is not completed from files"
    run "$offer; offer --table-file f" | grep -qx fotky.reg || fail "--table-file is not completed from files"
    run "$offer; offer --settings = f" | grep -qx fotky.reg || fail "--settings=file is not completed from files"
    ;;
  zsh)
    dir="$share/zsh/vendor-completions"
    # compinit takes the file's #compdef line; the file's body calls
    # _arguments, here one that prints each option description it is given.
    list='fpath=('"'$dir'"' $fpath)
          autoload -Uz compinit && compinit -u -d '"'$work/zcompdump'"'
          [[ $_comps[valtrin-cli] == _valtrin-cli ]] || { print -u2 "compinit finds no completion"; exit 1 }
          autoload -Uz +X _valtrin-cli'
    loads "$list"
    offered="$(run "$list"'
                   _arguments() { local option; for option; do print -r -- $option; done }
                   _valtrin-cli' |
               sed -E 's/^\([^)]*\)//; s/^\*//; s/[=:[].*$//' | grep -E '^-.' | grep -vxE -- '-[sS]' | sort -u)"
    ;;
  fish)
    file="$share/fish/vendor_completions.d/valtrin-cli.fish"
    loads "source '$file'"
    # fish finds the file in its vendor folder of XDG_DATA_DIRS itself.
    offered="$(run "complete -C 'valtrin-cli -'" | cut -f 1 | sort -u)"
    [ "$(run "complete -C 'valtrin-cli '" | cut -f 1)" = "Fotky/" ] ||
      fail "the directory is not completed from directories alone: $(run "complete -C 'valtrin-cli '")"
    run "complete -C 'valtrin-cli --settings '" | cut -f 1 | grep -qx fotky.reg ||
      fail "--settings is not completed from files"
    ;;
  *) fail "no check for the shell $shell" ;;
esac

[ -n "$offered" ] || fail "$shell offers no option"
diff -u --label "valtrin-cli --help" <(help_options "$root/usr/bin/valtrin-cli") \
        --label "what $shell offers" <(printf '%s\n' "$offered") ||
  fail "$shell's completion and --help list different options"
echo "$shell: the completion loads, offers the options of --help and completes directories and files"
