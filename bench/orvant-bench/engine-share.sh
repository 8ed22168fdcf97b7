#!/usr/bin/env bash
# Splits the instructions of the tour's frames between the engine and the OpenGL driver, with
# callgrind (instruction counts do not depend on how busy the machine is). Rasterisation runs on
# the calling thread (LP_NUM_THREADS=0) so that the whole driver is counted.
#   engine-share.sh BENCH_BINARY WORKDIR [orvant-bench options]
set -euo pipefail
bench="$1"; shift
workdir="$1"; shift
out="$(mktemp -d)"
LP_NUM_THREADS=0 xvfb-run -a -s "-screen 0 1280x1024x24" \
  valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" \
  --toggle-collect='*measuredFrame*' "$bench" --frames 1 "$@" "$workdir" >"$out/log" 2>&1
frames=$(grep -o '"frames":[0-9]*' "$out/log" | cut -d: -f2)
callgrind_annotate --inclusive=no --threshold=100 "$out/cg.out" 2>/dev/null |
  awk -v frames="$frames" '
    /^ *[0-9,]+ .*\[.*\]$/ || /^ *[0-9,]+ \(.*\) / || /^ *[0-9,]+ / {
      ir = $1; gsub(",", "", ir); if (ir !~ /^[0-9]+$/) next
      line = $0
      if (line ~ /PROGRAM TOTALS/) next
      if (line ~ /dri|gallium|mesa|libGL|libglapi|libLLVM|libX|xcb|libdrm|libexpat|libz|\?\?\?:0x[0-9a-f]* \[\?\?\?\]/) driver += ir
      else if (line ~ /libIL|libpng|libjpeg|libtiff/) images += ir
      else if (line ~ /libc\.so|ld-linux/) libc += ir
      else engine += ir
      total += ir
    }
    END {
      printf "frames %d\n", frames
      printf "engine instructions per frame   %12.0f (%.2f%%)\n", engine / frames, 100 * engine / total
      printf "driver instructions per frame   %12.0f (%.2f%%)\n", driver / frames, 100 * driver / total
      printf "C library (either) per frame    %12.0f (%.2f%%)\n", libc / frames, 100 * libc / total
      printf "image decoding (first frame)    %12.0f (%.2f%%)\n", images / frames, 100 * images / total
    }'
echo "callgrind output kept in $out"
