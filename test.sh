#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
kanshiro_install_packages
kanshiro_test_environment
kanshiro_build
kanshiro_ctest build
