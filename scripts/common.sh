# Shared by ./run, ./test and bench/run, which set `root` to the project's folder first.

# Installs what packages.txt lists and the machine lacks.
install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not a Debian system: make sure that the equivalents of packages.txt are installed." >&2
        return
    fi
    local installed missing=() package sudo=()
    installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p')
    for package in $(sed 's/#.*//' "$root/packages.txt"); do
        grep -qxF "$package" <<<"$installed" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    if ((EUID != 0)); then
        sudo=(sudo)
        echo "Installing through sudo, which may ask for your password: ${missing[*]}" >&2
    else
        echo "Installing: ${missing[*]}" >&2
    fi
    "${sudo[@]}" apt-get update -qq >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET...]: builds what changed, with MARCHLAND_JOBS jobs (all cores if unset). Progress goes to
# standard error, leaving standard output to the program.
build() {
    local preset=$1
    shift
    [[ -f $root/build/$preset/build.ninja ]] || cmake -S "$root" --preset "$preset" --log-level=WARNING >&2
    ninja -C "$root/build/$preset" -j "${MARCHLAND_JOBS:-$(nproc)}" "$@" >&2
}
