#!/usr/bin/env bash
# Splits the instructions of the tour's frames between the engine and the OpenGL driver, with
# callgrind (instruction counts do not depend on how busy the machine is). Rasterisation runs on
# the calling thread (LP_NUM_THREADS=0) so that the whole driver is counted.
#   engine-share.sh BENCH_BINARY WORKDIR [orvant-bench options]
#   engine-share.sh --annotated CALLGRIND_OUT FRAMES    (classify an earlier run again)
set -euo pipefail
if [ "$1" = "--annotated" ]; then
  cg="$2"; frames="$3"
else
  bench="$1"; shift
  workdir="$1"; shift
  out="$(mktemp -d)"
  cg="$out/cg.out"
  LP_NUM_THREADS=0 xvfb-run -a -s "-screen 0 1280x1024x24" \
    valgrind --tool=callgrind --callgrind-out-file="$cg" \
    --toggle-collect='*measuredFrame*' "$bench" --frames 1 "$@" "$workdir" >"$out/log" 2>&1
  frames=$(grep -o '"frames":[0-9]*' "$out/log" | cut -d: -f2)
  echo "callgrind output kept in $cg"
fi
# Self cost per function; JIT code has no object ("[???]") and belongs to the driver.
callgrind_annotate --auto=no --inclusive=no --threshold=100 "$cg" 2>/dev/null |
  sed -n '/file:function/,$p' |
  awk -v frames="$frames" '
    /^ *[0-9,]+ / {
      ir = $1; gsub(",", "", ir)
      if ($0 ~ /dri|gallium|mesa|libGL|libglapi|libLLVM|libX|xcb|libdrm|libexpat|libz|\[\?\?\?\]/) driver += ir
      else if ($0 ~ /libIL|libpng|libjpeg|libtiff/) images += ir
      else if ($0 ~ /zelvanor::/) own += ir
      else if ($0 ~ /libc\.so|ld-linux/) libc += ir
      else runtime += ir
      total += ir
    }
    END {
      printf "frames %d; instructions per frame:\n", frames
      printf "  engine code (zelvanor::)        %12.0f (%.3f%%)\n", own / frames, 100 * own / total
      printf "  C++ runtime (engine or LLVM)    %12.0f (%.3f%%)\n", runtime / frames, 100 * runtime / total
      printf "  C library (either)              %12.0f (%.3f%%)\n", libc / frames, 100 * libc / total
      printf "  image decoding (first frame)    %12.0f (%.3f%%)\n", images / frames, 100 * images / total
      printf "  OpenGL driver (llvmpipe, JIT)   %12.0f (%.3f%%)\n", driver / frames, 100 * driver / total
    }'
