#!/usr/bin/env bash
# Landed migrations and upgrades. The manifest (supabase/migracoes.sha256) must still match the landed
# files, and new files must come after them and end with the schema reload notice. Then a store's
# database as the landed migrations left it, with data in it, is brought up to date twice over: by
# the new migrations alone and, on a copy, by aplicar_pendentes.sql run twice; each must end with the
# schema of a fresh build and keep every row it had. The checks run through pg_prove into
# $KELVORA_RESULTS/sql-migracoes.xml.
set -uo pipefail
cd "$(dirname "$0")/../../.."
export LC_ALL=C PGHOST=$PWD/.local/pg/run PGPORT=54322 PGUSER=postgres
export PGOPTIONS="-c client_min_messages=warning -c timezone=UTC"
pousado=kelvora_sql_mig_pousado
novas=kelvora_sql_mig_novas
script=kelvora_sql_mig_script
ref=kelvora_sql_mig_ref
aqui=supabase/tests/migracoes
q() { psql -X -q -v ON_ERROR_STOP=1 "$@"; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
scripts/db.sh start || exit 1

alteradas=$(supabase/migracoes.sh alteradas)
fora_de_ordem=$(supabase/migracoes.sh fora_de_ordem)
sem_recarga=$(supabase/migracoes.sh sem_recarga)
mapfile -t arquivos_pousados < <(supabase/migracoes.sh pousadas | sed 's|^|supabase/|')
mapfile -t arquivos_novos < <(supabase/migracoes.sh novas | sed 's|^|supabase/|')

# novo DB [TEMPLATE]: an empty database, or a copy of TEMPLATE.
novo() { q -d postgres -c "drop database if exists \"$1\" with (force)" -c "create database \"$1\"${2:+ template \"$2\"}"; }
# aplicar DB FILE...: runs the files in order in one session; prints the error that stopped it, if any.
aplicar() {
    local db=$1 f args=()
    shift
    for f; do args+=(-f "$f"); done
    ((${#args[@]})) || return 0
    local erro
    erro=$(q -d "$db" "${args[@]}" 2>&1 >/dev/null) || { echo "${erro:-psql failed on $db}"; return 1; }
}
# The catalogue, and which migrations the database says it applied.
esquema() {
    q -d "$1" -tA -f supabase/tests/apoio/catalogo.sql -c "select 'versao ' || versao from public.migracoes_aplicadas order by 1"
}
# colunas DB: the stored columns of its tables, "table.column:type" one a line.
colunas() {
    q -d "$1" -tA -c "
        select c.relname || '.' || a.attname || ':' || format_type(a.atttypid, a.atttypmod)
        from pg_class c
        join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped and a.attgenerated = ''
        where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'p')" | sort
}
# linhas DB COLUMNS-FILE: every row, over the columns listed.
linhas() { q -d "$1" -tA -v colunas="$(paste -sd'|' "$2")" -f "$aqui/linhas.sql" | sort; }
# diferenca A B: the first lines of a unified diff, empty when equal.
diferenca() { diff -U0 "$1" "$2" | sed '1,2d' | head -60; }
# perdidas A B: the lines of A missing from B.
perdidas() { comm -23 "$1" "$2" | head -30; }

novo "$ref" && erro_ref=$(aplicar "$ref" supabase/local/*.sql supabase/migrations/*.sql) || erro_ref=${erro_ref:-"could not create $ref"}
esquema "$ref" >"$tmp/ref.esquema" || erro_ref=${erro_ref:-"the catalogue query failed"}

# The landed state, and a store using it.
novo "$pousado" && erro_pousado=$(aplicar "$pousado" supabase/local/*.sql "${arquivos_pousados[@]}" "$aqui/dados.sql") ||
    erro_pousado=${erro_pousado:-"could not create $pousado"}
colunas "$pousado" >"$tmp/pousado.colunas"
linhas "$pousado" "$tmp/pousado.colunas" >"$tmp/antes.linhas"
[ -s "$tmp/antes.linhas" ] || erro_pousado=${erro_pousado:-"the landed database holds no rows"}

# atualizar DB FILE...: a copy of the landed database brought up to date by the files; its schema
# against the fresh one, and the rows it lost, over the columns that kept their name and type.
atualizar() {
    local db=$1 erro
    shift
    novo "$db" "$pousado" && erro=$(aplicar "$db" "$@") || erro=${erro:-"could not copy $pousado"}
    printf '%s' "$erro" >"$tmp/$db.erro"
    esquema "$db" >"$tmp/$db.esquema"
    diferenca "$tmp/ref.esquema" "$tmp/$db.esquema" >"$tmp/$db.diferenca"
    colunas "$db" | comm -12 "$tmp/pousado.colunas" - >"$tmp/$db.colunas"
    linhas "$pousado" "$tmp/$db.colunas" >"$tmp/$db.antes"
    linhas "$db" "$tmp/$db.colunas" >"$tmp/$db.depois"
    perdidas "$tmp/$db.antes" "$tmp/$db.depois" >"$tmp/$db.perdidas"
}
atualizar "$novas" "${arquivos_novos[@]}"
atualizar "$script" supabase/aplicar_pendentes.sql supabase/aplicar_pendentes.sql

q -d "$ref" -c 'create extension if not exists pgtap' || exit 1
args=(-d "$ref"
      --set alteradas="$alteradas" --set fora_de_ordem="$fora_de_ordem" --set sem_recarga="$sem_recarga"
      --set quantas_novas=${#arquivos_novos[@]} --set erro_ref="$erro_ref" --set erro_pousado="$erro_pousado"
      --set linhas_antes="$(wc -l <"$tmp/antes.linhas")")
for db in novas script; do
    nome=${!db}
    args+=(--set "erro_$db=$(cat "$tmp/$nome.erro")" --set "esquema_$db=$(cat "$tmp/$nome.diferenca")"
           --set "perdidas_$db=$(cat "$tmp/$nome.perdidas")")
done
args+=("$aqui/verificar.sql")
# shellcheck source=supabase/tests/apoio/provar.sh
. supabase/tests/apoio/provar.sh
provar sql-migracoes "${args[@]}"
