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

# build PRESET [TARGET...]: builds what changed, with MARCHLAND_JOBS jobs (all cores if unset). All that the build
# prints goes to build/PRESET/build.log. Standard error shows on a terminal one line of progress, gone once the build
# is done, elsewhere a line every half minute, and, when it fails, what it printed; a first build says that it is one.
# Standard output is the program's.
build() {
    local preset=$1 folder=$root/build/$1 status=0 -
    shift
    set -o pipefail
    mkdir -p "$folder"
    local log=$folder/build.log
    : >"$log"
    if [[ ! -f $folder/build.ninja ]]; then
        echo "Building the client in build/$preset for the first time: it compiles everything once, which takes" \
            "minutes on many cores and longer on few; later builds do only what changed." >&2
        cmake -S "$root" --preset "$preset" --log-level=WARNING >>"$log" 2>&1 || status=$?
    fi
    ((status)) || NINJA_STATUS='[%f/%t] ' ninja -C "$folder" -j "${MARCHLAND_JOBS:-$(nproc)}" "$@" 2>&1 |
        show_progress "$log" || status=$?
    ((status)) || return 0
    grep -v -e '^\[[0-9]*/[0-9]*\] ' -e '^ninja: Entering directory' "$log" >&2
    echo "The build failed, as the lines above say; build/$preset/build.log holds all that it printed. Once that is" \
        "mended, the same command builds the rest." >&2
    return "$status"
}

# Seconds between two lines of progress where standard error is no terminal (a pipe, a file, CI's log).
progress_seconds=30

# Copies each line of standard input to the file $1 and shows the last step begun on standard error: on a terminal in
# one line that each step overwrites, elsewhere as a line of its own at most every $progress_seconds, so that a long
# build run off a terminal still shows that it goes on.
show_progress() {
    local line columns=0 shown=0 next=$((SECONDS + progress_seconds))
    if [[ -t 2 ]]; then
        columns=$(stty size </dev/tty 2>/dev/null | cut -d' ' -f2)
        ((columns > 0)) || columns=80
    fi
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$1"
        [[ $line =~ ^\[[0-9]+/[0-9]+\]\  ]] || continue
        if ((columns > 1)); then
            printf '\r\e[K%s' "${line:0:columns-1}" >&2
            shown=1
        elif ((columns == 0 && SECONDS >= next)); then
            printf '%s\n' "$line" >&2
            next=$((SECONDS + progress_seconds))
        fi
    done
    ((shown == 0)) || printf '\r\e[K' >&2
}
