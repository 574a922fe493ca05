# Shared by play.sh and test.sh, which source it from the project's root.

# Installs whatever packages.txt names and this machine lacks.
install_packages() {
    local missing=() package sudo=()
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not a Debian system; make sure that the equivalents of packages.txt are installed."
        return
    fi
    for package in $(sed 's/#.*//' packages.txt); do
        dpkg-query -W -f '${Status}\n' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing missing packages: ${missing[*]}"
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure FOLDER [cmake options]
configure() {
    local folder=$1
    shift
    [ -f "$folder/build.ninja" ] || CXX=clang++-19 cmake -S . -B "$folder" -G Ninja --log-level=WARNING "$@"
}
