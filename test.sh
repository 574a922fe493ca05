#!/usr/bin/env bash
# Installs what is missing, builds and runs all tests. With --sanitize, under ASan and UBSan in build-sanitize/.
# Further options go to ctest, such as -R Enemy.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
install_packages
configure build

folder=build
if [ "${1:-}" = --sanitize ]; then
    shift
    folder=build-sanitize
    # Baking under the sanitizers would take minutes and give the same files.
    cmake --build build --target playable
    configure $folder -DHOLLOWPINE_SANITIZE=address,undefined -DHOLLOWPINE_BAKED_DIR="$PWD/build/baked"
    export LSAN_OPTIONS="suppressions=$PWD/tests/support/leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
cmake --build $folder
ctest --test-dir $folder --parallel "$(nproc)" --output-on-failure --no-tests=error "$@"
