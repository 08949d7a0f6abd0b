#!/usr/bin/env bash
# Parallel sessions on one store, released together: concurrent criar_ordem calls must get distinct
# consecutive numbers, concurrent sales of one item must leave its balance equal to the sum of its
# movements, and an order and a sale every session sends with the same id are written once. The
# checks run through pg_prove into $KELVORA_RESULTS/sql-paralelo.xml.
set -uo pipefail
cd "$(dirname "$0")/../../.."
db=kelvora_sql_paralelo
sessoes=6
rodadas=8
scripts/db.sh fresh "$db" || exit 1
export PGHOST=$PWD/.local/pg/run PGPORT=54322 PGUSER=postgres PGOPTIONS="-c client_min_messages=warning"
q() { psql -X -q -v ON_ERROR_STOP=1 -d "$db" "$@"; }

q -c 'create extension if not exists pgtap' || exit 1
uid=$(q -tA -c "insert into auth.users (email) values ('paralelo@teste.local') returning id") || exit 1
entrar="set role authenticated; select set_config('request.jwt.claims', '{\"sub\":\"$uid\",\"role\":\"authenticated\"}', false);"
peca=$(q -tA <<SQL
$entrar
select criar_loja('Loja Paralela', 'loja-paralela', '11999999999') is not null;
insert into pecas (nome, estoque, custo, preco) values ('Película', 100, 2, 20), ('Capinha', 100, 5, 30) returning id;
SQL
) || exit 1
outra=$(tail -1 <<<"$peca")
peca=$(tail -2 <<<"$peca" | head -1)

# The barrier: one session holds an advisory lock until every worker waits on it.
trava=4242
q -o /dev/null -c "select pg_advisory_lock($trava);
      do \$\$ begin
        for i in 1..1200 loop
          exit when (select count(*) from pg_locks where locktype = 'advisory' and objid = $trava and not granted) >= $sessoes;
          perform pg_sleep(0.05);
        end loop;
        if (select count(*) from pg_locks where locktype = 'advisory' and objid = $trava and not granted) < $sessoes then
          raise exception 'the parallel sessions never met at the barrier';
        end if;
      end \$\$;" &
barreira=$!
until [ "$(q -tA -c "select count(*) from pg_locks where locktype = 'advisory' and objid = $trava and granted")" = 1 ]; do
    kill -0 $barreira 2>/dev/null || { echo "barrier session ended early" >&2; exit 1; }
done

pids=()
for s in $(seq 1 $sessoes); do
    {
        echo "$entrar"
        echo "select pg_advisory_lock_shared($trava); select pg_advisory_unlock_shared($trava);"
        for r in $(seq 1 $rodadas); do
            echo "select numero from criar_ordem(null, 'Cliente $s-$r', '119$(printf '%08d' $((s * 100 + r)))', null, 'Moto', 'G$r', null, null, 'nenhuma', null, 'Não liga', null, null, 90, 0, null, false);"
            # Two-item sales, listing the items in both orders.
            a=$peca b=$outra
            [ $(( (s + r) % 2 )) -eq 0 ] || { a=$outra b=$peca; }
            echo "select numero from registrar_venda('[{\"peca_id\":\"$a\",\"quantidade\":$(( (r % 3) + 1 )),\"preco_unit\":20},{\"peca_id\":\"$b\",\"quantidade\":1,\"preco_unit\":30}]');"
            # The same order and sale from every session: a repeat whose first answer was lost.
            echo "select numero from criar_ordem(null, 'Cliente comum $r', '1198765432$r', null, 'Moto', 'G$r', null, null, 'nenhuma', null, 'Não liga', null, null, 90, 0, null, false, '00000000-0000-4000-8000-00000000000$r');"
            echo "select numero from registrar_venda('[{\"peca_id\":\"$peca\",\"quantidade\":1,\"preco_unit\":20}]', p_id => '00000000-0000-4000-8000-00000000000$r');"
        done
    } | q -o /dev/null &
    pids+=($!)
done
falhas=0
for p in "${pids[@]}"; do wait "$p" || falhas=$((falhas + 1)); done
wait $barreira || falhas=$((falhas + 1))

formato=()
[ -n "${KELVORA_RESULTS:-}" ] && formato=(--formatter TAP::Formatter::JUnit)
saida=${KELVORA_RESULTS:+$KELVORA_RESULTS/sql-paralelo.xml}
pg_prove -d "$db" "${formato[@]}" --set falhas=$falhas --set sessoes=$sessoes --set rodadas=$rodadas \
    --set peca="$peca" --set outra="$outra" supabase/tests/paralelo/verificar.sql >"${saida:-/dev/stdout}"
rc=$?
[ $rc -eq 0 ] || [ -z "$saida" ] || pg_prove -d "$db" --set falhas=$falhas --set sessoes=$sessoes --set rodadas=$rodadas \
    --set peca="$peca" --set outra="$outra" supabase/tests/paralelo/verificar.sql
exit $rc
