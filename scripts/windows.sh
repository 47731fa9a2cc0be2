#!/usr/bin/env bash
# The Windows programs, on this Debian machine: installs what is needed,
# builds the Windows libraries when they are not built yet, cross-builds
# Kelvora, runs every test under Wine, and leaves the zip and the installer
# in the build folder (build-win64/, or $KELVORA_WIN64_BUILD_DIR); the
# installer is then tried in a fresh Wine prefix.
#   scripts/windows.sh            all of it
#   scripts/windows.sh --no-tests build and package only
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
run_tests=1
[ "${1:-}" = "--no-tests" ] && run_tests=0
BUILD=${KELVORA_WIN64_BUILD_DIR:-build-win64}
mkdir -p "$BUILD"
BUILD=$(cd "$BUILD" && pwd)
say() { echo "== windows: $*"; }

# The host side: Qt's tools (moc, rcc) and Hungarian texts, the test
# server, the readers; then the cross compilers, Wine and NSIS.
scripts/install-deps.sh
scripts/win64/install-deps.sh

say "Windows libraries"
SDK=$(scripts/win64/sdk.sh | tail -1)
PGTOOLS=$(scripts/win64/pgtools.sh | tail -1)

say "cross build in $BUILD"
export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$repo/scripts/win64/mingw-toolchain.cmake" \
  -DKELVORA_WIN64_SDK="$SDK" -DKELVORA_WIN64_PGTOOLS="$PGTOOLS" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$BUILD" -j "${KELVORA_JOBS:-$(nproc)}"

if [ $run_tests = 1 ]; then
  say "tests under Wine"
  export WINEPREFIX="$BUILD/wineprefix"
  rc=0
  (cd "$BUILD" && ctest --output-on-failure -j "${KELVORA_JOBS:-$(nproc)}" --timeout 600) || rc=$?
  # Wine's processes of the run end with it.
  wineserver -k 2>/dev/null || true
  python3 scripts/win64/test-summary.py "$BUILD/Testing/Temporary/LastTest.log" "Windows checks"
  [ $rc = 0 ] || { say "tests failed"; exit $rc; }
fi

say "package"
scripts/win64/package.sh "$BUILD" "$SDK"

if [ $run_tests = 1 ]; then
  say "installer under Wine"
  scripts/win64/installer-test.sh "$BUILD"
fi
version=$(cat "$BUILD/version.txt")
say "done: $BUILD/Kelvora-$version-win64.zip and $BUILD/Kelvora-$version-setup.exe"
