# Sourced by the scripts that install what they need: say, and install_listed_packages LIST, which
# installs the Debian packages named in the file LIST (names split on white space, '#' lines left out)
# that are not installed yet.
say() { printf '\033[1m%s\033[0m\n' "$*" >&2; }

install_listed_packages() {
    local p missing=()
    for p in $(grep -v '^#' "$1"); do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
