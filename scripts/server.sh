#!/usr/bin/env bash
# Starts the local backend server in the foreground against the local cluster.
# KELVORA_DB_NAME picks the database (default kelvora); every KELVORA_* setting of the server
# (port, outbox, storage, secret file...) passes through. The server connects over the cluster's
# socket as the role `authenticator`.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
: "${KELVORA_DB_NAME:=kelvora}"
export KELVORA_DB_NAME
export KELVORA_STATE_DIR=${KELVORA_STATE_DIR:-$root/.local}
export KELVORA_DATABASE_URL=${KELVORA_DATABASE_URL:-"host=$root/.local/pg/run port=54322 user=authenticator dbname=$KELVORA_DB_NAME"}
exec "${KELVORA_SERVER_BIN:-build/backend/kelvora-server}"
