#!/usr/bin/env bash
# aplicar_pendentes.sql, as a store runs it in the hosted SQL editor: on a database that has only
# what hosted Supabase provides, twice in a row, it must give exactly what the migrations give.
# The checks run through pg_prove into $KELVORA_RESULTS/sql-aplicar.xml.
set -uo pipefail
cd "$(dirname "$0")/../../.."
db=kelvora_sql_aplicar
ref=kelvora_sql_aplicar_ref
export PGHOST=$PWD/.local/pg/run PGPORT=54322 PGUSER=postgres PGOPTIONS="-c client_min_messages=warning"
q() { psql -X -q -v ON_ERROR_STOP=1 "$@"; }
impressao() { q -d "$1" -tA -f supabase/tests/apoio/catalogo.sql | md5sum | cut -d' ' -f1; }

scripts/db.sh fresh "$ref" || exit 1
esperada=$(impressao "$ref") || exit 1
q -d postgres -c "drop database if exists $db with (force)" -c "create database $db" || exit 1
# The local bootstrap runs on every start, so it too must apply twice.
for vez in 1 2; do
    for f in supabase/local/*.sql; do q -d "$db" -f "$f" >/dev/null || exit 1; done
done
falhou=0
q -d "$db" -f supabase/aplicar_pendentes.sql >/dev/null || falhou=1
q -d "$db" -f supabase/aplicar_pendentes.sql >/dev/null || falhou=1
aplicada=$(impressao "$db") || aplicada="falhou"
[ $falhou -eq 0 ] || aplicada="o script falhou"

# The committed script must be what the generator makes of the current migrations.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r supabase/migrations supabase/gerar_aplicar_pendentes.sh "$tmp"/
(cd "$tmp" && ./gerar_aplicar_pendentes.sh)
atual=0
cmp -s "$tmp/aplicar_pendentes.sql" supabase/aplicar_pendentes.sql && atual=1
migracoes=$(ls supabase/migrations/*.sql | wc -l)

q -d "$db" -c 'create extension if not exists pgtap' || exit 1
args=(-d "$db" --set esperada="$esperada" --set aplicada="$aplicada" --set atual=$atual --set migracoes=$migracoes
      supabase/tests/aplicar/verificar.sql)
# shellcheck source=supabase/tests/apoio/provar.sh
. supabase/tests/apoio/provar.sh
provar sql-aplicar "${args[@]}"
