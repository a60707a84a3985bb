# Shared by scripts/fuzz and scripts/test: the libFuzzer targets of fuzz/, built with clang in
# build-fuzz, and their seed corpora in fuzz/corpus/<target>/. Sourced after setup.sh with the
# repository root as the working directory.

FUZZ_PACKAGES=(build-essential cmake pkg-config clang libclang-rt-14-dev libjpeg-dev libexif-dev libicu-dev
    libgtest-dev)
FUZZ_BUILD=build-fuzz

# The targets, one a line, as fuzz/CMakeLists.txt lists them.
fuzz_targets() {
    sed -n '/^set(QORVEL_FUZZ_TARGETS/,/^)/{/^ /s/ //gp}' fuzz/CMakeLists.txt
}

build_fuzz_targets() {
    install_missing_packages "${FUZZ_PACKAGES[@]}"
    if [ ! -f "$FUZZ_BUILD/CMakeCache.txt" ]; then
        CC=clang CXX=clang++ cmake -S . -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DQORVEL_CORE_ONLY=ON -DQORVEL_FUZZ=ON
    fi
    cmake --build "$FUZZ_BUILD" --target qorvel_fuzz_targets --parallel "$(nproc)"
}

# Runs every target once over each file of its seed corpus, adding nothing; fails on a finding.
replay_fuzz_corpora() {
    local target
    for target in $(fuzz_targets); do
        echo "Replaying fuzz/corpus/$target"
        "$FUZZ_BUILD/fuzz/fuzz_$target" fuzz/corpus/"$target"/* >"$FUZZ_BUILD/replay_$target.log" 2>&1 || {
            cat "$FUZZ_BUILD/replay_$target.log"
            echo "fuzz_$target fails on its seed corpus" >&2
            return 1
        }
    done
}
