# Sourced by fuzz/run.sh and fuzz/long_run.sh, after they set `root` (the
# project's folder): the target list and the build both share.
#
#   targets       the targets of fuzz/targets.txt, in its order
#   max_len[T]    the longest input target T is given
#   fuzz_build BUILD JOBS
#                 configures fuzz/ with clang into BUILD and builds every
#                 target with JOBS jobs; the output goes to BUILD/build.log,
#                 which is printed, with a non-zero status, when it fails.
#
# It installs nothing: without clang, Ninja or the libFuzzer runtime it stops
# at once, naming scripts/setup.sh.

# shellcheck source=scripts/require.sh
source "$root/scripts/require.sh"
require_commands cmake ninja clang++
require_files "$(clang++ -print-runtime-dir)/libclang_rt.fuzzer-x86_64.a"

targets=()
declare -A max_len
while read -r name longest _; do
  case "$name" in '' | '#'*) continue ;; esac
  targets+=("$name")
  max_len[$name]=$longest
done < "$root/fuzz/targets.txt"

fuzz_build() {  # fuzz_build BUILD JOBS
  mkdir -p "$1"
  if ! { cmake -S "$root/fuzz" -B "$1" -G Ninja -DCMAKE_CXX_COMPILER=clang++ &&
         cmake --build "$1" -j "$2"; } > "$1/build.log" 2>&1; then
    cat "$1/build.log"
    echo "fuzz: the build failed"
    return 1
  fi
}
