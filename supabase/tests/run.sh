#!/usr/bin/env bash
# pgTAP suites, each file on the freshly migrated test database.
set -uo pipefail
cd "$(dirname "$0")/../.."
db=kelvora_sql_test
scripts/db.sh fresh "$db" || exit 1
export PGHOST=$PWD/.local/pg/run PGPORT=54322 PGUSER=postgres
psql -X -q -d "$db" -c 'create extension if not exists pgtap' || exit 1
pg_prove -d "$db" --formatter TAP::Formatter::JUnit supabase/tests/*.sql >"$KELVORA_RESULTS/sql.xml"
rc=$?
# Show failures in the log too; the XML is for the summary.
[ $rc -eq 0 ] || pg_prove -d "$db" supabase/tests/*.sql
exit $rc
