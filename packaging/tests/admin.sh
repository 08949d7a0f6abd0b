#!/usr/bin/env bash
# kelvora-admin against a store of its own on the local cluster: backup → wipe → restore gives back
# every table (row counts and a checksum) and every photo byte; verify catches damaged archives;
# restoring one leaves the current store untouched; the retention rule as a table.
# JUnit: $KELVORA_RESULTS/pacote-admin.xml.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
root=$(pwd)
# shellcheck source=scripts/junit.sh
. scripts/junit.sh
suite=pacote-admin
admin=$root/packaging/kelvora-admin
db=${KELVORA_ADMIN_TEST_DB:-kelvora_test_admin}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export KELVORA_ENV_FILE=/dev/null KELVORA_USER='' KELVORA_DB_NAME=$db KELVORA_STATE_DIR=$tmp/estado
export KELVORA_PG_HOST=$root/.local/pg/run KELVORA_PG_PORT=54322 KELVORA_PG_SUPERUSER=postgres
# The package's layout of the migrations, so that restore applies them as it does when installed.
mkdir -p "$tmp/migracoes"
ln -s "$root/supabase/local" "$tmp/migracoes/local"
ln -s "$root"/supabase/migrations/*.sql "$tmp/migracoes/"
export KELVORA_MIGRATIONS_DIR=$tmp/migracoes
export PGHOST=$KELVORA_PG_HOST PGPORT=54322 PGUSER=postgres PGOPTIONS="-c client_min_messages=warning"
fotos=$KELVORA_STATE_DIR/storage
q() { psql -X -q -v ON_ERROR_STOP=1 -At -d "${2:-$db}" -c "$1"; }

# Row count and checksum of every table of the store, then every stored file's digest.
retrato() {
    q "$(q "select string_agg(format('select %L || '' '' || count(*) || '' '' || md5(coalesce(string_agg(t::text, chr(10) order by t::text), '''')) from %I.%I t',
                                      n.nspname || '.' || c.relname, n.nspname, c.relname), ' union all ' order by n.nspname, c.relname)
            from pg_class c join pg_namespace n on n.oid = c.relnamespace
            where c.relkind in ('r', 'p') and n.nspname not in ('pg_catalog', 'information_schema', 'pg_toast')")"
    (cd "$fotos" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs -r sha256sum)
}

scripts/db.sh fresh "$db" >/dev/null
q "drop database if exists \"${db}_anterior\" with (force)" postgres
psql -X -q -v ON_ERROR_STOP=1 -d "$db" -f packaging/tests/loja.sql >/dev/null
mkdir -p "$fotos"
head -c 4096 /dev/urandom >"$fotos/versao-frente"
: >"$fotos/versao-vazia"
original=$(retrato)

falha=''
dia=$(date -u +%F) # the backup may run past midnight: its day is this one or the next
arquivo=$("$admin" backup 2>&1) || falha="backup: $arquivo"
[ -n "$falha" ] || saida=$("$admin" verify "$arquivo" 2>&1) || falha="verify of a sound archive: $saida"
[ -n "$falha" ] || grep -Eq "^($dia|$(date -u +%F))T.* $arquivo\$" "$KELVORA_STATE_DIR/backups/ultimo-backup" ||
    falha="status file: $(cat "$KELVORA_STATE_DIR/backups/ultimo-backup" 2>&1)"
junit_case "$suite" "backup writes an archive that verify accepts and records when it ran" "$falha"

falha=''
q "drop database \"$db\" with (force)" postgres
rm -rf "$fotos"
saida=$("$admin" restore "$arquivo" 2>&1) || falha="restore after a wipe: $saida"
[ -n "$falha" ] || [ "$(retrato)" = "$original" ] || falha="$(diff <(echo "$original") <(retrato))"
junit_case "$suite" "backup, wipe, restore: every table's rows and every photo's bytes come back" "$falha"

# A restore over a live store keeps the one it replaced until the next backup.
falha=''
q "delete from clientes where nome = 'Conceição Simões'"
echo mudou >"$fotos/versao-frente"
depois=$(retrato)
saida=$("$admin" restore "$arquivo" 2>&1) || falha="restore over a store: $saida"
[ -n "$falha" ] || [ "$(retrato)" = "$original" ] || falha="not the archive's store: $(diff <(echo "$original") <(retrato))"
[ -n "$falha" ] || [ "$(q "select count(*) from clientes" "${db}_anterior")" = 1 ] || falha="the replaced store was not kept"
[ -n "$falha" ] || [ "$(cat "$fotos.anterior/versao-frente")" = mudou ] || falha="the replaced photos were not kept"
[ -n "$falha" ] || saida=$("$admin" backup 2>&1) || falha="second backup: $saida"
[ -n "$falha" ] || [ -z "$(q "select 1 from pg_database where datname = '${db}_anterior'" postgres)" ] ||
    falha="the next backup left the replaced store behind"
[ -n "$falha" ] || [ ! -e "$fotos.anterior" ] || falha="the next backup left the replaced photos behind"
junit_case "$suite" "restore over a store swaps it in and keeps the old one until the next backup" "$falha"
[ "$depois" != "$original" ] || junit_case "$suite" "fixture" "the changes before the restore changed nothing"

# Damaged archives: verify refuses each, and restore leaves the current store as it was.
inicio_de() { # start of a member's bytes inside the archive
    tar -R -tvf "$arquivo" | awk -v m="$1" '$NF == m {sub(":", "", $2); print ($2 + 1) * 512}'
}
trocar_byte() { # FILE OFFSET
    local b
    b=$(dd if="$1" bs=1 skip="$2" count=1 status=none | od -An -tu1 | tr -d ' ')
    printf '%b' "\\0$(printf '%03o' $(((b + 1) % 256)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
atual=$(retrato)
while IFS='|' read -r caso preparo; do
    [ -n "$caso" ] || continue
    ruim=$tmp/ruim.tar
    cp "$arquivo" "$ruim"
    eval "$preparo"
    falha=''
    if saida=$("$admin" verify "$ruim" 2>&1); then falha="verify accepted it: $saida"; fi
    if saida=$("$admin" restore "$ruim" 2>&1); then falha+=" restore accepted it: $saida"; fi
    [ "$(retrato)" = "$atual" ] || falha+=" the current store changed"
    [ -z "$(q "select 1 from pg_database where datname = '${db}_restauro'" postgres)" ] || falha+=" a half restore was left"
    [ ! -e "$fotos.restauro" ] || falha+=" half restored photos were left"
    junit_case "$suite" "verify and restore refuse $caso" "$falha"
done <<'CASOS'
a truncated archive|truncate -s $(($(stat -c %s "$ruim") / 2)) "$ruim"
an archive cut at a member's end|truncate -s "$(inicio_de arquivos.tar)" "$ruim"
a changed byte in the database copy|trocar_byte "$ruim" $(($(inicio_de banco.dump) + 200))
a changed byte in the photos|trocar_byte "$ruim" $(($(inicio_de arquivos.tar) + 1024 + 100))
a changed byte in the manifest|trocar_byte "$ruim" $(($(inicio_de manifesto.txt) + 10))
a file that is no archive|head -c 10000 /dev/urandom >"$ruim"
CASOS

# Retention: the names present (newest last is fine, order does not matter) | those deleted.
# shellcheck source=packaging/kelvora-admin
. "$admin"
d() { # N days before 2026-12-15 at the given time
    echo "kelvora-$(date -d "2026-12-15 - $1 days" +%Y%m%d)-${2:-120000}.tar"
}
dias() { local i; for i in $(seq "$1" "$2"); do d "$i"; done; }
while IFS='|' read -r caso nomes esperados; do
    [ -n "$caso" ] || continue
    obtido=$(eval "$nomes" | a_apagar 14 8 | LC_ALL=C sort)
    esperado=$(eval "$esperados" | LC_ALL=C sort)
    falha=''
    [ "$obtido" = "$esperado" ] || falha="deleted: [$obtido] expected: [$esperado]"
    junit_case "$suite" "retention: $caso" "$falha"
done <<'CASOS'
fourteen days keep all|dias 0 13|true
a fifteenth day goes when its week already has a newer one|dias 0 14|d 14
sixty days keep 14 daily and the newest of 8 weeks|dias 0 59|dias 0 59 | grep -v -e "$(d 0)" -e "$(d 1)" -e "$(d 2)" -e "$(d 3)" -e "$(d 4)" -e "$(d 5)" -e "$(d 6)" -e "$(d 7)" -e "$(d 8)" -e "$(d 9)" -e "$(d 10)" -e "$(d 11)" -e "$(d 12)" -e "$(d 13)" -e "$(d 16)" -e "$(d 23)" -e "$(d 30)" -e "$(d 37)" -e "$(d 44)"
two on a day keep the later|d 0 080000; d 0 200000; dias 1 3|d 0 080000
days the computer was off are not counted|dias 0 5; dias 40 52|dias 40 52 | grep -v -e "$(d 40)" -e "$(d 41)" -e "$(d 42)" -e "$(d 43)" -e "$(d 44)" -e "$(d 45)" -e "$(d 46)" -e "$(d 47)" -e "$(d 51)"
other files are never deleted|echo notas.txt; echo kelvora-2026.tar; dias 0 20|dias 0 20 | grep -v -e "$(d 0)" -e "$(d 1)" -e "$(d 2)" -e "$(d 3)" -e "$(d 4)" -e "$(d 5)" -e "$(d 6)" -e "$(d 7)" -e "$(d 8)" -e "$(d 9)" -e "$(d 10)" -e "$(d 11)" -e "$(d 12)" -e "$(d 13)" -e "$(d 16)"
CASOS

falha=''
saida=$("$admin" --help 2>&1) || falha="--help failed"
for c in backup verify restore status manutencao; do grep -q "^  $c" <<<"$saida" || falha+=" no $c in --help"; done
saida=$("$admin" status 2>&1) || falha+=" status failed: $saida"
grep -q "^Último backup: [0-9][0-9]/" <<<"$saida" || falha+=" status names no last backup: $saida"
junit_case "$suite" "--help lists the commands and status tells when the last backup ran" "$falha"

# The daily routine clears the unlock code of a device delivered long ago, then backs up.
falha=''
ordem=$(q "select set_config('request.jwt.claims', '{\"sub\":\"00000000-0000-4000-8000-0000000000a1\",\"role\":\"authenticated\"}', false);
           select ordem_id from criar_ordem(null, 'Rita', '11955556666', null, 'Moto', 'G8', null, null, 'numerica', '1234',
                                            'Tela', null, null, 90, 0, '[]'::jsonb, false)" | tail -1)
q "update ordens set status = 'entregue' where id = '$ordem'; update ordens set data_entrega = now() - interval '40 days' where id = '$ordem'"
saida=$("$admin" manutencao 2>&1) || falha="manutencao: $saida"
senha=$(q "select a.senha_tipo || ':' || coalesce(a.senha_valor, '-') from ordens o join aparelhos a on a.id = o.aparelho_id where o.id = '$ordem'")
[ "$senha" = "numerica:-" ] || falha+=" code after the routine: $senha"
dia=$(sed -n 's/^Backup do dia: //p' <<<"$saida")
[ -n "$dia" ] && [ -f "$dia" ] || falha+=" no archive of the day: $saida"
junit_case "$suite" "the daily routine clears an unlock code past the store's days and backs up" "$falha"

q "drop database if exists \"${db}_anterior\" with (force)" postgres
q "drop database if exists \"$db\" with (force)" postgres
junit_finish "$suite"
