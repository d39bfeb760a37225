# Sourced by the checks of valtrin-cli's manual page and completions.
# help_options CLI: the options `CLI --help` lists, one a line, sorted: every
# -x or --word that begins a word of the help.
help_options() {
  local help
  help="$("$1" --help)" || { echo "$1 --help failed" >&2; return 1; }
  grep -oE '(^|[][[:space:],|(])--?[[:alnum:]][[:alnum:]-]*' <<<"$help" |
    sed -E 's/^[][[:space:],|(]+//' | sort -u
}
