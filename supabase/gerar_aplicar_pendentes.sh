#!/usr/bin/env bash
# Writes aplicar_pendentes.sql: every migration in order, in one transaction, for the hosted SQL
# editor. The migrations are idempotent, so the script brings any older database up to date; each
# one records its version in migracoes_aplicadas the first time it runs.
set -euo pipefail
cd "$(dirname "$0")"
{
    echo "-- Kelvora: atualizações do banco de dados. Rode este arquivo inteiro no editor SQL do Supabase."
    echo "-- Pode rodar mais de uma vez: o que já foi aplicado fica como está."
    echo "-- Gerado por supabase/gerar_aplicar_pendentes.sh a partir de supabase/migrations; não edite à mão."
    echo "begin;"
    for f in migrations/*.sql; do
        echo
        echo "-- ==== $(basename "$f") ===="
        cat "$f"
    done
    echo
    echo "commit;"
} >aplicar_pendentes.sql
