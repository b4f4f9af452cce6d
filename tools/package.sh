#!/usr/bin/env bash
# Builds the editor in Release and makes its Debian package,
# build-release/dover444_<version>_<arch>.deb. Arguments are passed to CMake,
# e.g. -DDOVER_PACKAGE_MAINTAINER="Name <address>".
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --package
# Only the executable and the manual page are built: they are the built files
# the package holds (the rest comes from the source tree), and with the install step's dependency on
# every target switched off, cpack does not build the tests first.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DDOVER_BENCH=OFF -DDOVER_TOOLS=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "$@" >/dev/null
cmake --build build-release --target dover444 dover444_manual -j"$(nproc)"
cd build-release
cpack -G DEB
