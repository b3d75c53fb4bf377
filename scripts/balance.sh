#!/usr/bin/env bash
# Measures the balance of a content folder with the real game, headless, over
# three seeds, and draws its charts (see scripts/balance_lab.py):
#   scripts/balance.sh [CONTENT_DIR] [--seeds 1,2,3] [--walls 10,20,30] [--charts DIR] [--no-charts]
# Needs a release build (cmake --preset release && cmake --build --preset release)
# and, for the charts, Debian's python3-matplotlib.
set -euo pipefail
cd "$(dirname "$0")/.."
# The plotting library comes from Debian's packages, which the system's own
# Python sees; another python3 first on the PATH may not.
python=python3
if ! python3 -c 'import matplotlib' 2>/dev/null && [ -x /usr/bin/python3 ] &&
   /usr/bin/python3 -c 'import matplotlib' 2>/dev/null; then
  python=/usr/bin/python3
fi
exec "$python" scripts/balance_lab.py "$@"
