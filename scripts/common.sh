# Shared by the scripts of this folder.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

fail() {
    echo "sorvane: $*" >&2
    exit 1
}

# install_packages LIST...: installs whatever is missing of scripts/packages/LIST.txt.
install_packages() {
    local list package missing=() as_root=()
    if ! command -v dpkg-query >/dev/null; then
        echo "sorvane: not a Debian system; install the equivalents of scripts/packages/ yourself" >&2
        return
    fi
    for list in "$@"; do
        for package in $(sed 's/#.*//' "$root/scripts/packages/$list.txt"); do
            [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] ||
                missing+=("$package")
        done
    done
    ((${#missing[@]})) || return 0

    echo "sorvane: installing ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]: builds the targets, or all of the preset's.
build() {
    local preset=$1
    shift
    (
        cd "$root"
        cmake --preset "$preset" --log-level=WARNING
        cmake --build --preset "$preset" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ${1:+--target "$@"}
    )
}
