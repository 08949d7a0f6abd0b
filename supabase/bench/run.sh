#!/usr/bin/env bash
# Database benchmark: builds a busy store (a year of history: ~20,000 orders, 10,000 customers,
# 30,000 sales, 2,000 items), then times the heavy reads as the store owner and prints their plans.
# Reports only; never fails on a figure. Report: $KELVORA_RESULTS/supabase-bench.txt (or stdout).
set -uo pipefail
cd "$(dirname "$0")/../.."
db=kelvora_bench
scripts/db.sh fresh "$db" || exit 1
export PGHOST=$PWD/.local/pg/run PGPORT=54322 PGUSER=postgres PGOPTIONS="-c client_min_messages=warning"
relatorio=${KELVORA_RESULTS:+$KELVORA_RESULTS/supabase-bench.txt}
relatorio=${relatorio:-/dev/stdout}
inicio=$SECONDS
psql -X -q -v ON_ERROR_STOP=1 -d "$db" -f supabase/bench/gerar.sql >/dev/null || exit 1
{
    echo "Kelvora, banco de dados: loja movimentada gerada em $((SECONDS - inicio)) s ($(date -u +%FT%TZ), $(nproc) núcleos)"
    psql -X -d "$db" -c "select (select count(*) from ordens) as ordens, (select count(*) from clientes) as clientes,
                                (select count(*) from vendas) as vendas, (select count(*) from pecas) as itens,
                                (select count(*) from estoque_movimentos) as movimentos,
                                (select count(*) from ordem_checklist) as checklist"
    psql -X -q -d "$db" -f supabase/bench/medir.sql 2>&1
} >"$relatorio"
# The figures also go to the log.
[ "$relatorio" = /dev/stdout ] || sed -n '1,/^== Planos/p' "$relatorio"
