#!/usr/bin/env bash
# Builds the Debian packages kanshiro (the client and its recorder) and kanshiro-demo (the demo
# service) into build/packages/.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
kanshiro_install_packages
kanshiro_build kanshiro lrec kanshiro-demo-service
(cd build && cpack -G DEB)
ls -l build/packages/*.deb
