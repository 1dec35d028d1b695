#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures line and branch coverage of the quiz rules (runtime/ and core/) by
# the unit tests, with gcov and gcovr. The report goes to stdout and
# build-coverage/coverage.html.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
command -v gcovr >/dev/null || scripts/deps.sh coverage

cmake -S . -B build-coverage -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
      -DCMAKE_CXX_FLAGS="--coverage -fno-inline" -DCMAKE_EXE_LINKER_FLAGS=--coverage >/dev/null
cmake --build build-coverage --parallel "$(nproc)" --target runtime_test core_test faults_test quiz_file_test
find build-coverage -name '*.gcda' -delete
ctest --test-dir build-coverage -R '^(runtime_test|core_test|faults_test|quiz_file_test)$' --output-on-failure

gcovr --root . --filter 'runtime/' --filter 'core/' --exclude-throw-branches \
      --branches --print-summary build-coverage \
      --html-details build-coverage/coverage.html
