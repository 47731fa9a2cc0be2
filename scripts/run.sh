#!/usr/bin/env bash
# Installs what is needed, builds and starts Kelvora.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec "${KELVORA_BUILD_DIR:-build}/Kelvora" "$@"
