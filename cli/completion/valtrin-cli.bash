# bash completion for valtrin-cli: its options, a directory to rename, a file
# after --settings and --table-file. Installed as
# /usr/share/bash-completion/completions/valtrin-cli, which bash-completion
# loads the first time valtrin-cli is completed.

_valtrin_cli() {
  local current="${COMP_WORDS[COMP_CWORD]}"
  local previous="${COMP_WORDS[COMP_CWORD - 1]}"
  # bash splits "--settings=file" at the "=".
  if [[ "$previous" == "=" && $COMP_CWORD -ge 2 ]]; then
    previous="${COMP_WORDS[COMP_CWORD - 2]}"
  fi
  case "$previous" in
    --settings | --table-file)
      compopt -o filenames
      mapfile -t COMPREPLY < <(compgen -f -- "$current")
      return
      ;;
    --masks | --include | --exclude | --max-depth)
      # A value of the user's own: nothing to offer.
      COMPREPLY=()
      return
      ;;
  esac
  if [[ "$current" == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '-x --apply --undo
-r --recursive --rename-dirs --masks --include --exclude --max-depth
--replace-spaces --remove-spaces --non-alphanumeric --remove-underscores
--replace-underscores --upper --lower --dash --table --no-table --table-file
--settings --saved --json -0 --null -q --quiet -h --help -V --version' -- "$current")
    return
  fi
  compopt -o filenames
  mapfile -t COMPREPLY < <(compgen -d -- "$current")
}
complete -F _valtrin_cli valtrin-cli
