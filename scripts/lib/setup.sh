# Shared by scripts/run and scripts/test: install what is missing, configure and build.
# Sourced with the repository root as the working directory.

QORVEL_PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-webengine-dev qt6-qpa-plugins libgl-dev
    libjpeg-dev libexif-dev libicu-dev libgtest-dev libbenchmark-dev
    fonts-ipafont-gothic qt6-translations-l10n libqt6svg6 xvfb xauth
    dpkg-dev file desktop-file-utils appstream
    libcli11-dev gettext help2man bash-completion locales-all
)

# install_missing_packages [PACKAGE...]: the packages given, or QORVEL_PACKAGES without any.
install_missing_packages() {
    local wanted=("$@")
    [ ${#wanted[@]} -eq 0 ] && wanted=("${QORVEL_PACKAGES[@]}")
    local missing=()
    local package
    for package in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq \
        "${missing[@]}"
}

# configure_and_build DIR [cmake options...]: the options are applied also to a build folder
# configured before, so that a folder left from an older set-up builds what is asked now.
configure_and_build() {
    local dir=$1
    shift
    if [ ! -f "$dir/CMakeCache.txt" ] || [ $# -gt 0 ]; then
        cmake -S . -B "$dir" "$@" > /dev/null
    fi
    cmake --build "$dir" --parallel "$(nproc)"
}
