# Installs the build dependencies from Debian's packages when any is missing.
# Sourced by ./run and ./test.
orva_packages="cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libxcb1-dev libgl-dev libgl1-mesa-dri
  nlohmann-json3-dev libarchive-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  python3 desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl help2man
  dpkg-dev lintian file"

orva_install_deps() {
    local missing=""
    for p in $orva_packages; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null
}
