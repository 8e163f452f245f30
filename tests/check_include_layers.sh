#!/usr/bin/env bash
# Each folder of the program is used from outside only through its stated
# interface: a file may include any header of its own folder, but of another
# folder only the headers listed here. The developers' folders (tests, fuzz,
# tools, bench) share their helpers freely; the white-box tests alone reach
# the library's inner stages, through inspect_internal.h. Fails on any other
# include, with the file and the header.
#   tests/check_include_layers.sh [REPOSITORY]
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

# folder: the headers other folders may include ("*" for every one).
declare -A public=(
  [numeric]="*"
  [convert]="float_convert.h int_convert.h decimal_scan.h"
  [form]="converter_form.h dialog_unsigned.h window_view.h"
  [res]="resource.h"
  [win]="converter_window.h"
  [inspect]="inspect.h expression.h"
  [cli]="charset.h eval_record.h line_reader.h messages.h operation.h record.h"
  [web]=""
)
developer_folders="tests fuzz tools bench"

# Where each header of the tree lives, by name (names are unique across folders).
declare -A home
while IFS= read -r path; do
  home[$(basename "$path")]=${path%%/*}
done < <(git ls-files --cached --others --exclude-standard -- '*.h')

failures=0
while IFS= read -r file; do
  folder=${file%%/*}
  while IFS= read -r header; do
    owner=${home[$header]:-}
    # Headers outside the tree (generated, system) and the folder's own pass.
    [ -z "$owner" ] || [ "$owner" = "$folder" ] && continue
    case " $developer_folders " in *" $owner "*)
      case " $developer_folders " in *" $folder "*) continue ;; esac ;;
    esac
    if [ "$header" = inspect_internal.h ] && [ "$folder" = tests ]; then continue; fi
    allowed=${public[$owner]-}
    if [ "$allowed" = "*" ] || [[ " $allowed " == *" $header "* ]]; then continue; fi
    echo "$file includes $owner/$header, which is internal to $owner/"
    failures=$((failures + 1))
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" | xargs -r -n1 basename)
done < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c')

if [ "$failures" -ne 0 ]; then
  echo "include layers: $failures include(s) of another folder's internal header"
  exit 1
fi
echo "include layers: every include across folders goes through a folder's interface"
