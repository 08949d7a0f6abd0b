#!/usr/bin/env bash
# Brings a fresh Debian 12 machine to what the project needs; quick when already done.
set -euo pipefail
cd "$(dirname "$0")/.."
stamp_dir=.local/stamps
mkdir -p "$stamp_dir"

# A package followed by "sem-recomendados" is installed without its recommended packages.
wanted=$(grep -Ev '^\s*(#|$)' scripts/debian-packages.txt | awk '{print $1}')
bare=$(awk '$2 == "sem-recomendados" {print $1}' scripts/debian-packages.txt)
command -v node >/dev/null && command -v npm >/dev/null || wanted="$wanted nodejs npm"
missing=()
for pkg in $wanted; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    full=() sem=()
    for pkg in "${missing[@]}"; do
        if grep -qx "$pkg" <<<"$bare"; then sem+=("$pkg"); else full+=("$pkg"); fi
    done
    ((${#full[@]} == 0)) || "${sudo_cmd[@]}" apt-get install -y -qq "${full[@]}" >/dev/null
    ((${#sem[@]} == 0)) || "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${sem[@]}" >/dev/null
fi

lock_sum=$(sha256sum package-lock.json | cut -d' ' -f1)
if [ ! -d node_modules ] || [ "$(cat "$stamp_dir/npm" 2>/dev/null)" != "$lock_sum" ]; then
    echo "setup: npm ci"
    npm ci --no-audit --no-fund --loglevel=error
    echo "$lock_sum" >"$stamp_dir/npm"
fi
