# bash completion for quenvar-cli: its options, and the values of those that
# take a fixed set (formats, directions, output formats, field groups,
# languages). Lists after -t and -F complete their last item after a comma.
# Needs nothing of the bash-completion package.

_quenvar_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # "--to=bi" arrives as "--to" "=" "bi" (or "--to" "=" while nothing follows).
  if [[ $cur == "=" ]]; then
    cur=
  elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  local formats="binary16 half bfloat16 binary32 single binary64 double x87 extended binary128 quad
    float8_e5m2 e5m2 fp8-e5m2 float8_e4m3fn e4m3 fp8-e4m3 float8_e4m3fnuz float8_e5m2fnuz float8_e4m3b11fnuz float8_e4m3 float8_e3m4 float6_e2m3fn float6_e3m2fn float4_e2m1fn float8_e8m0fnu tf32"
  local values list=
  case $prev in
    -t | --to) values="$formats all ml" list=1 ;;
    -f | --from) values=$formats ;;
    -r | --round) values="nearest-even nearest-away toward-zero up down" ;;
    -o | --format) values="text tsv json" ;;
    -F | --fields)
      values="pattern literal bytes fields class exact shortest hexfloat error flags neighbours ulp from-double all"
      list=1
      ;;
    --u32) values="dec hex" ;;
    --int) values="8 16 32 64" ;;
    --lang) values="en zh" ;;
    --op) values="add sub mul div fma sqrt rem round-int round-int-exact to-int32 to-int64 to-uint32 to-uint64 from-int32 from-int64 from-uint32 from-uint64" ;;
    --eval) COMPREPLY=() && return 0 ;;  # an expression
    -j | --jobs) COMPREPLY=() && return 0 ;;  # a number
  esac
  if [[ -n $values ]]; then
    local head=
    [[ -n $list && $cur == *,* ]] && head=${cur%,*},
    COMPREPLY=($(compgen -P "$head" -W "$values" -- "${cur##*,}"))
    return 0
  fi

  # Options until a "--"; after it, and for anything else, inputs (numbers).
  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == "--" ]] && COMPREPLY=() && return 0
  done
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "-t --to -f --from --bytes --le --be -r --round --saturate -o --format -F --fields --window
      --u32 --int --op --eval --lang -j --jobs -q --quiet -h --help -V --version" -- "$cur"))
  else
    COMPREPLY=()
  fi
  return 0
}
complete -F _quenvar_cli quenvar-cli
