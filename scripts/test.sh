#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd "${KELVORA_BUILD_DIR:-build}"
ctest --output-on-failure -j "${KELVORA_JOBS:-$(nproc)}" --timeout 600
