#!/usr/bin/env bash
# Checks the desktop integration files with the desktop's own tools:
#   desktop_files_test.sh CHECK SOURCE_DIR [ARGUMENTS]
# CHECK is one of desktop, appstream, mime ORVA_CLI, default-app,
# completion, man PAGE.gz... Exits 77 (skipped) when a tool it needs is
# missing (the manual pages are checked only where the build made them).
set -euo pipefail
check=$1
share=$2/share
shift 2

skipped=77
need() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is not installed"
            exit $skipped
        fi
    done
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A desktop of our own: the scratch folder's data and configuration only,
# and no desktop environment, so that xdg-mime asks the shared MIME database.
private_desktop() {
    export XDG_DATA_HOME=$scratch/data XDG_DATA_DIRS=$scratch/data
    export XDG_CONFIG_HOME=$scratch/config XDG_CONFIG_DIRS=$scratch/config
    unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION KDE_SESSION_VERSION \
        GNOME_DESKTOP_SESSION_ID MATE_DESKTOP_SESSION_ID
    mkdir -p "$XDG_DATA_HOME/mime/packages" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
}

expect_type() {
    local file=$1 expected=$2 found
    found=$(xdg-mime query filetype "$file") || fail "xdg-mime cannot tell the type of $file"
    [ "$found" = "$expected" ] || fail "$file is $found, not $expected"
}

case $check in
desktop)
    need desktop-file-validate
    desktop-file-validate "$share/applications/org.orva.Main.desktop"
    ;;
appstream)
    need appstreamcli
    appstreamcli validate --pedantic --no-net "$share/metainfo/org.orva.Main.metainfo.xml"
    ;;
mime)
    # xdg-mime without a desktop environment asks `mimetype`, which reads
    # the shared MIME database; `file` would not know these types.
    need update-mime-database xdg-mime mimetype
    cli=$1
    private_desktop
    cp "$share/mime/packages/org.orva.Main.xml" "$XDG_DATA_HOME/mime/packages/"
    update-mime-database "$XDG_DATA_HOME/mime"
    "$cli" demo "$scratch/demo" >/dev/null
    sample=$scratch/demo/program/Samples/sample01.frd
    [ -f "$sample" ] || fail "orva-cli demo wrote no $sample"
    cp "$sample" "$scratch/no-extension"
    expect_type "$sample" application/x-orva-project
    expect_type "$scratch/no-extension" application/x-orva-project
    # The header of another kind's file is no project, nor is the magic
    # followed by anything but the room data code.
    cp "$scratch/demo/program/Samples/sample01.fvt" "$scratch/vertices"
    [ "$(xdg-mime query filetype "$scratch/vertices")" != application/x-orva-project ] ||
        fail "a vertex file without extension is taken for a project"
    printf 'PK\003\004 packed' >"$scratch/hall.shp"
    cp "$scratch/hall.shp" "$scratch/hall.ppj"
    expect_type "$scratch/hall.shp" application/x-orva-package
    expect_type "$scratch/hall.ppj" application/x-orva-package
    ;;
default-app)
    need update-desktop-database xdg-mime
    private_desktop
    cp "$share/applications/org.orva.Main.desktop" "$XDG_DATA_HOME/applications/"
    update-desktop-database "$XDG_DATA_HOME/applications"
    for type in application/x-orva-project application/x-orva-package; do
        found=$(xdg-mime query default "$type")
        [ "$found" = org.orva.Main.desktop ] || fail "the default for $type is '$found'"
    done
    ;;
completion)
    bash -n "$share/bash-completion/orva-cli"
    # What the completion offers, word by word, in a folder of sample files.
    mkdir -p "$scratch/files/sub"
    cd "$scratch/files"
    touch hall.frd OLD.FRD notes.txt pack.shp other.ZIP pack.ppj
    cases=(
        "orva-cli da|datacheck"
        "orva-cli info |OLD.FRD hall.frd sub"
        "orva-cli install |other.ZIP pack.ppj pack.shp sub"
        "orva-cli install pack.shp |sub"
        "orva-cli check hall.frd --write |sub"
        "orva-cli check hall.frd --write out |sub"
        "orva-cli table hall.frd 92 --f|--feet"
        "orva-cli -|-- --help --version"
        "orva-cli labels hall.frd v|vt"
    )
    for entry in "${cases[@]}"; do
        line=${entry%%|*}
        expected=${entry#*|}
        found=$(
            # shellcheck source=/dev/null
            source "$share/bash-completion/orva-cli"
            read -ra COMP_WORDS <<<"$line"
            [[ $line == *" " ]] && COMP_WORDS+=("")
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
            _orva_cli
            printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' '
        )
        [ "${found% }" = "$expected" ] || fail "'$line' offers '${found% }', not '$expected'"
    done
    ;;
man)
    for page in "$@"; do
        [ -f "$page" ] || fail "$page was not made"
        text=$(gzip -dc "$page") || fail "$page is no gzip file"
        name=$(basename "$page" .1.gz)
        grep -q "^\\.SH NAME" <<<"$text" || fail "$page has no NAME section"
        grep -q "^$name \\\\- " <<<"$text" || fail "$page's NAME line does not name $name"
        grep -q '^\.SH "SEE ALSO"' <<<"$text" || fail "$page has no SEE ALSO section"
    done
    ;;
*)
    fail "no check named $check"
    ;;
esac
echo "passed: $check"
