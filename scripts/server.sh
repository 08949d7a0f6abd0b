#!/usr/bin/env bash
# Starts the local backend server in the foreground against the local cluster.
set -euo pipefail
cd "$(dirname "$0")/.."
exec build/backend/kelvora-server
