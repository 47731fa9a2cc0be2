#!/usr/bin/env bash
# Configures and builds Kelvora into build/ (or $KELVORA_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${KELVORA_BUILD_DIR:-build}
# Relative paths in ccache let several checkouts share one cache.
export CCACHE_BASEDIR="$(pwd)"
export CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${KELVORA_BUILD_TYPE:-RelWithDebInfo} "${launcher[@]}" "$@" >/dev/null
# Qt's automoc does not notice a file added to a globbed folder; when the
# set of files changes, let it scan everything afresh.
listing=$(find src tests bench -name '*.h' -o -name '*.cpp' | sort | md5sum | cut -d' ' -f1)
if [ "$(cat "$BUILD_DIR/.source-listing" 2>/dev/null)" != "$listing" ]; then
  rm -rf "$BUILD_DIR"/src/*_autogen "$BUILD_DIR"/tests/*_autogen "$BUILD_DIR"/bench/*_autogen
  echo "$listing" > "$BUILD_DIR/.source-listing"
fi
cmake --build "$BUILD_DIR" -j "${KELVORA_JOBS:-$(nproc)}"
