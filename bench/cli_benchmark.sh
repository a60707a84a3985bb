#!/usr/bin/env bash
# qorvel-cli as whole processes, timed by hyperfine against the floor of the same work:
#  - the JPEG gallery of the JPEG benchmark's 200 pictures with two workers, against
#    vipsthumbnail --size x50 over the same files in two processes (as the JPEG benchmark runs it);
#  - index --titles over 100,000 pages, against find | xargs grep -il '<title', which walks the
#    tree and reads every page as far as its title.
# Prints the medians and their ratios. Installs libvips-tools and hyperfine when missing.
#   bench/cli_benchmark.sh [RUNS]   (default 5 runs after a warm-up; the inputs are made in a
#                                   temporary folder and removed)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/setup.sh

runs=${1:-5}
install_missing_packages
install_missing_packages libvips-tools hyperfine
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build --parallel "$(nproc)" --target qorvel-cli make_cli_corpus > /dev/null
cli=$PWD/build/app/qorvel-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# median_ratio CSV: the two medians of hyperfine's CSV and the first over the second (the
# commands are named without commas, which would split their CSV field).
median_ratio() {
    awk -F, 'NR == 2 { a = $4; an = $1 } NR == 3 { b = $4; bn = $1 }
        END { printf "  %s: median %.3f s\n  %s: median %.3f s\n  ratio: %.2f\n", an, a, bn, b, a / b }' "$1"
}

echo "Making the 200 pictures and 100,000 pages in $work ..."
mkdir -p "$work/pics" "$work/pages" "$work/vips"
build/bench/make_cli_corpus jpeg "$work/pics"
build/bench/make_cli_corpus pages "$work/pages" 100000
"$cli" scan "$work/pics" --ext .jpg -o "$work/pics.LST"

gallery="$cli page jpeg $work/pics.LST -o $work/pics/gallery.html --jobs 2 --quiet"
vips="cd $work/pics && ls p*.jpg | xargs -P 2 -n 25 vipsthumbnail --size x50 -o '$work/vips/%s.jpg'"
hyperfine --style basic --warmup 1 --runs "$runs" --export-csv "$work/gallery.csv" \
    -n "qorvel-cli page jpeg --jobs 2" "$gallery" -n "vipsthumbnail --size x50 in 2 processes" "$vips"

index="$cli index $work/pages -o $work/index.html --titles --quiet"
grep="find $work/pages -type f -name '*.htm*' -print0 | xargs -0 grep -il '<title' > /dev/null"
hyperfine --style basic --warmup 1 --runs "$runs" --export-csv "$work/index.csv" \
    -n "qorvel-cli index --titles over 100000 pages" "$index" -n "find | xargs grep -il '<title'" "$grep"

echo
echo "Commands:"
echo "  $gallery"
echo "  $vips"
echo "  $index"
echo "  $grep"
echo "JPEG gallery of 200 pictures (qorvel-cli / vipsthumbnail):"
median_ratio "$work/gallery.csv"
echo "Index of 100,000 pages (qorvel-cli / find | xargs grep):"
median_ratio "$work/index.csv"
