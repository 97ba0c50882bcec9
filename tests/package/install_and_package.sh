#!/usr/bin/env bash
# Builds the programs as they are installed (scripts/package.sh, into the folder given), installs
# them into a scratch prefix and runs them from there, renders every manual page, installs the
# Debian package into a scratch root, runs the programs from it and runs lintian on it. Nothing
# is installed outside the scratch folder.
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: install_and_package.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL: $1"
    failed=1
}
programs=(pgmrun docshow docbuild pgmscramble pgmfont pgmsprite)

have_dpkg=0
command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null && have_dpkg=1
if [ $have_dpkg = 1 ]; then
    if ! "$source_dir/scripts/package.sh" "$build" >"$work/package.log" 2>&1; then
        cat "$work/package.log"
        exit 1
    fi
else
    fail "dpkg-deb or dpkg-shlibdeps is not installed (scripts/install-deps.sh installs dpkg-dev)"
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null &&
        cmake --build "$build" --target installed_files >/dev/null || exit 1
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# Runs the installed programs of the tree under $1 (its bin and doc folders) in a scratch folder.
check_installed_programs() {
    local bin=$1/bin examples=$1/share/doc/pcrevival/examples where=$2
    local run=$work/run-$where
    mkdir -p "$run"
    for program in "${programs[@]}"; do
        local said
        said=$("$bin/$program" --version 2>&1)
        [ "$said" = "$program $version" ] || fail "$where: $program --version says '$said', not '$program $version'"
    done
    cp "$examples"/* "$run"/ || fail "$where: no examples in $examples"
    (cd "$run" && "$bin/pgmrun" --headless --screen lesson.txt LESSON >/dev/null 2>&1)
    grep -q 'Welcome to pgmrun' "$run/lesson.txt" 2>/dev/null || fail "$where: the example lesson shows no lesson"
    # docbuild copies the docshow installed next to it.
    (cd "$run" && "$bin/docbuild" guide.txt -o guide && ./guide --headless --screen guide.txt.screen) >/dev/null 2>&1
    grep -q 'The docshow guide' "$run/guide.txt.screen" 2>/dev/null || fail "$where: the guide built with the installed docbuild does not show"
    (cd "$run" && "$bin/pgmscramble" LESSON.PGM S.PGM && "$bin/pgmscramble" --unscramble S.PGM back.txt &&
        cmp -s LESSON.PGM back.txt) 2>/dev/null || fail "$where: pgmscramble does not give the lesson back"
}

# --- cmake --install into a scratch prefix ---------------------------------------------------
prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    exit 1
fi
expected_files=$(
    for program in "${programs[@]}"; do echo "bin/$program"; echo "share/man/man1/$program.1.gz"; done
    echo share/doc/pcrevival/copyright
    echo share/doc/pcrevival/changelog.gz
    (cd "$source_dir/examples" && git ls-files . 2>/dev/null || ls) | sed 's|^|share/doc/pcrevival/examples/|'
)
installed_files=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
if [ "$installed_files" != "$(echo "$expected_files" | sort)" ]; then
    fail "the install puts other files than the programs, their pages, the examples and the package's notes:"
    diff <(echo "$expected_files" | sort) <(echo "$installed_files") | sed 's/^/    /'
fi
check_installed_programs "$prefix" prefix

# --- the manual pages: rendered without warnings, every option of --help described and no ----
# --- host option described that the program does not take ----------------------------------
if ! command -v man >/dev/null; then
    fail "man is not installed (scripts/install-deps.sh installs man-db)"
else
    for program in "${programs[@]}"; do
        page=$prefix/share/man/man1/$program.1.gz
        LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$work/$program.utf8" 2>"$work/$program.warnings"
        if [ -s "$work/$program.warnings" ]; then
            fail "$program.1 renders with warnings:"
            sed 's/^/    /' "$work/$program.warnings"
        fi
        LC_ALL=C MANWIDTH=200 man -E ascii -l "$page" 2>/dev/null | col -b >"$work/$program.text"
        for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
            grep -qx "$section" "$work/$program.text" || fail "$program.1 has no $section section"
        done
        "$prefix/bin/$program" --help >"$work/$program.help"
        for option in $(grep -oE '(^|[ ,])--?[a-z][a-z0-9-]*' "$work/$program.help" | sed 's/^[ ,]*//' | sort -u); do
            grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" "$work/$program.text" ||
                fail "$program.1 does not describe $option, which $program --help lists"
        done
        # The entries of the page's Host options, up to the next heading.
        for option in $(awk '/^   Host options$/ { on = 1; next }
                             on && (/^[^ \t]/ || /^   [^ ]/) { on = 0 }
                             on && /^       -/' "$work/$program.text" |
            grep -oE '(^|[ ,])--?[a-z][a-z0-9-]*' | sed 's/^[ ,]*//' | sort -u); do
            grep -qE -- "^  $option([ ,]|\$)|, $option( |\$)|\(also $option\)" "$work/$program.help" ||
                fail "$program.1 describes the host option $option, which $program --help does not list"
        done
    done
fi

# --- the Debian package ----------------------------------------------------------------------
if [ $have_dpkg = 1 ]; then
    debs=("$build"/*.deb)
    deb=${debs[0]}
    [ ${#debs[@]} = 1 ] && [ -f "$deb" ] || fail "scripts/package.sh made ${#debs[@]} packages: ${debs[*]}"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
    depends=$(dpkg-deb -f "$deb" Depends)
    recommends=$(dpkg-deb -f "$deb" Recommends)
    # True when one of the packages that own library $1 is named in the field text $2.
    named_in() {
        local owner
        for owner in $(dpkg -S "*/$1" 2>/dev/null | sed 's/:.*//; s/, /\n/g' | sort -u); do
            [[ ",$2," == *", $owner "* || ",$2," == *",$owner "* || ",$2," == *", $owner,"* ||
               ",$2," == *",$owner,"* ]] && return 0
        done
        return 1
    }
    # Every library the programs load at start is a dependency; one they load when it is first
    # wanted (its name in the program, not among those needed) is a dependency or recommended.
    needed=$(for program in "${programs[@]}"; do readelf -d "$prefix/bin/$program"; done |
        sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | sort -u)
    for lib in $needed; do
        named_in "$lib" "$depends" || fail "the package does not depend on the package of $lib: $depends"
    done
    for lib in $(for program in "${programs[@]}"; do strings -a "$prefix/bin/$program"; done |
        grep -E '^lib[[:alnum:]_.+-]+\.so(\.[0-9]+)*$' | sort -u); do
        grep -qx -- "$lib" <<<"$needed" && continue
        named_in "$lib" "$depends, $recommends" ||
            fail "the package neither depends on nor recommends the package of $lib, which the programs load"
    done
    [[ $depends == *sdl* ]] && fail "the package depends on SDL2, which is loaded only on first use"

    # A scratch root whose package database is a copy of this machine's, so that dpkg checks the
    # dependencies against what is installed here and changes nothing outside the copy.
    root=$work/root
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
    touch "$root/var/lib/dpkg/available"
    if ! PATH=$PATH:/usr/sbin:/sbin dpkg --root="$root" --force-not-root --log=/dev/null \
        --path-include='*' -i "$deb" >"$work/dpkg.log" 2>&1; then
        fail "dpkg cannot install the package:"
        sed 's/^/    /' "$work/dpkg.log"
    else
        check_installed_programs "$root/usr" package
        for program in "${programs[@]}"; do
            [ -f "$root/usr/share/man/man1/$program.1.gz" ] || fail "the package has no $program.1"
        done
    fi

    if ! command -v lintian >/dev/null; then
        fail "lintian is not installed (scripts/install-deps.sh installs it)"
    elif ! lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then
        fail "lintian reports errors:"
        grep -v 'root privileges' "$work/lintian.log" | sed 's/^/    /'
    fi
fi
exit $failed
