# fish completion for valtrin-cli: its options, a directory to rename, a file
# after --settings and --table-file. Installed as
# /usr/share/fish/vendor_completions.d/valtrin-cli.fish.

# The directory to rename: directories only, no other file.
complete -c valtrin-cli -f
complete -c valtrin-cli -a '(__fish_complete_directories)'

complete -c valtrin-cli -s x -l apply -d 'Rename; without it, only show what would be renamed'
complete -c valtrin-cli -l undo -d 'Give back the last run'
complete -c valtrin-cli -s r -l recursive -d 'Walk the sub-directories'
complete -c valtrin-cli -l rename-dirs -d 'Rename the directories too'
complete -c valtrin-cli -l masks -x -d 'Which files, by extension (e.g. *.JPG;*.BMP)'
complete -c valtrin-cli -l include -x -d 'Only files whose names match'
complete -c valtrin-cli -l exclude -x -d 'No files or directories whose names match'
complete -c valtrin-cli -l max-depth -x -d 'Entries at most N levels below the directory (1: its own)'
complete -c valtrin-cli -l replace-spaces -d 'Spaces to the replacement character'
complete -c valtrin-cli -l remove-spaces -d 'Remove spaces'
complete -c valtrin-cli -l non-alphanumeric -d 'Other characters than letters and digits to the replacement character'
complete -c valtrin-cli -l remove-underscores -d 'Remove underscores'
complete -c valtrin-cli -l replace-underscores -d 'Underscores to spaces'
complete -c valtrin-cli -l upper -d 'Upper case'
complete -c valtrin-cli -l lower -d 'Lower case'
complete -c valtrin-cli -l dash -d "'-' as the replacement character, not '_'"
complete -c valtrin-cli -l table -d 'Use the conversion table'
complete -c valtrin-cli -l no-table -d 'Do not use the conversion table'
complete -c valtrin-cli -l table-file -r -F -d 'The conversion table, one znak=řetězec a line (and use it)'
complete -c valtrin-cli -l settings -r -F -d 'Start from a settings file'
complete -c valtrin-cli -l saved -d 'Start from the saved settings of the window'
complete -c valtrin-cli -l json -d 'One JSON object a line'
complete -c valtrin-cli -s 0 -l null -d 'Rows ending in NUL'
complete -c valtrin-cli -s q -l quiet -d 'No rows, no summary, no progress'
complete -c valtrin-cli -s h -l help -d 'Show the help'
complete -c valtrin-cli -s V -l version -d 'Show the version'
