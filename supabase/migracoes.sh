#!/usr/bin/env bash
# The manifest of landed migrations, migracoes.sha256 ("<sha256>  migrations/<file>", in order).
# A landed migration may already have run on a store's database, so it never changes: a change is a
# new file. A migration lands when a version goes out to the stores; until then it is work in progress.
#   migracoes.sh selar          append the new migrations to the manifest (do it when they land)
#   migracoes.sh pousadas       the landed files, in order
#   migracoes.sh novas          the migrations not in the manifest yet, in order
#   migracoes.sh alteradas      landed files that changed or disappeared
#   migracoes.sh fora_de_ordem  new files that would run before a landed one
#   migracoes.sh sem_recarga    new files that do not end by telling the API to reload its schema
# The listing commands print one line per file (nothing when all is well) and always exit 0.
set -euo pipefail
cd "$(dirname "$0")"
export LC_ALL=C
manifesto=migracoes.sha256
[ -e "$manifesto" ] || : >"$manifesto"

pousadas() { awk '{ print $2 }' "$manifesto"; }

novas() {
    local f
    for f in migrations/*.sql; do
        [ -e "$f" ] || continue
        grep -qxF "$f" <(pousadas) || echo "$f"
    done
}

alteradas() {
    local soma f
    while read -r soma f; do
        [ -n "$f" ] || continue
        if [ ! -e "$f" ]; then
            echo "$f was removed"
        elif [ "$(sha256sum "$f" | cut -d' ' -f1)" != "$soma" ]; then
            echo "$f changed"
        fi
    done <"$manifesto"
}

fora_de_ordem() {
    local ultima f
    ultima=$(pousadas | sort | tail -1)
    [ -n "$ultima" ] || return 0
    novas | while read -r f; do
        [[ "$f" > "$ultima" ]] || echo "$f sorts before the landed $ultima"
    done
}

# The last statement, past blank and comment lines, must be the reload notice: hosted Supabase
# refreshes its API schema cache on it.
sem_recarga() {
    local f
    novas | while read -r f; do
        grep -Ev '^[[:space:]]*(--.*)?$' "$f" | tail -1 |
            grep -Eiq "^[[:space:]]*notify[[:space:]]+pgrst[[:space:]]*,[[:space:]]*'reload schema'[[:space:]]*;[[:space:]]*$" ||
            echo "$f does not end with: notify pgrst, 'reload schema';"
    done
}

selar() {
    local problemas f
    problemas=$(alteradas; fora_de_ordem; sem_recarga)
    if [ -n "$problemas" ]; then
        echo "migracoes.sh: nothing sealed:" >&2
        echo "$problemas" >&2
        return 1
    fi
    for f in $(novas); do
        sha256sum "$f" >>"$manifesto"
        echo "sealed $f"
    done
}

case "${1:-}" in
selar | pousadas | novas | alteradas | fora_de_ordem | sem_recarga) "$1" ;;
*) sed -n '2,11p' "$(basename "$0")" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
esac
