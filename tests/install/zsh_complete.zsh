# zsh -f zsh_complete.zsh FPATH_DIR LINE: the words an interactive zsh lists
# when Tab is pressed twice after LINE, with the completion functions of
# FPATH_DIR loaded by compinit; sorted, one a line.
zmodload zsh/zpty || exit 1
dump=$(mktemp) || exit 1
zpty -b z 'TERM=dumb zsh -f -i'
zpty -w z "fpath=('$1' \$fpath); autoload -Uz compinit; compinit -u -d '$dump'; PROMPT='>'; setopt nolistbeep"
zpty -w z "print READY"
zpty -r z out '*READY*'
zpty -r z out '*>'
zpty -n -w z "$2"$'\t\t'
# The list is written, then the prompt and the line again.
zpty -r z out '*'$'\n''>*' || exit 1
zpty -d z
rm -f "$dump"
local -a lines=("${(@f)${out//$'\r'/}}") words
for line in "${(@)lines[2,-1]}"; do
  [[ $line == '>'* ]] && break
  words+=(${=line})
done
print -rl -- "${(@ou)words}"
