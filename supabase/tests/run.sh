#!/usr/bin/env bash
# pgTAP suites on freshly migrated databases: every supabase/tests/*.sql (sql.xml), then
# aplicar_pendentes.sql on a bare database (sql-aplicar.xml), the parallel sessions (sql-paralelo.xml)
# and the landed migrations with the upgrade of a database in use (sql-migracoes.xml).
set -uo pipefail
cd "$(dirname "$0")/../.."
db=kelvora_sql_test
# The suites' databases have fixed names on the checkout's cluster: two runs at once take turns.
mkdir -p .local/pg
exec 9>.local/pg/sql-tests.lock
flock 9
: "${KELVORA_RESULTS:?set KELVORA_RESULTS to the results folder}"
mkdir -p "$KELVORA_RESULTS"
scripts/db.sh fresh "$db" || exit 1
export PGHOST=$PWD/.local/pg/run PGPORT=54322 PGUSER=postgres
psql -X -q -d "$db" -c 'create extension if not exists pgtap' || exit 1
pg_prove -d "$db" --formatter TAP::Formatter::JUnit supabase/tests/*.sql >"$KELVORA_RESULTS/sql.xml"
rc=$?
# Show failures in the log too; the XML is for the summary.
[ $rc -eq 0 ] || pg_prove -d "$db" supabase/tests/*.sql
supabase/tests/aplicar/run.sh || rc=1
supabase/tests/paralelo/run.sh || rc=1
supabase/tests/migracoes/run.sh || rc=1
exit $rc
