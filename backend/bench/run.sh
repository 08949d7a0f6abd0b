#!/usr/bin/env bash
# Backend benchmark: the orders board read (the embedded select of the orders screen) on the busy
# store, through the server with wrk, beside the same transaction straight on PostgreSQL with
# pgbench, at 1 and 16 concurrent keep-alive clients. Reports only; never fails on a figure.
# Report: $KELVORA_RESULTS/backend-bench.txt (and stdout). BENCH_SECONDS (10) per run.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
bin_dir=${KELVORA_BACKEND_BIN_DIR:-$root/build/backend}
seconds=${BENCH_SECONDS:-10}
port=54335
db=kelvora_bench_backend
export PGHOST=$root/.local/pg/run PGPORT=54322 PGUSER=postgres PGOPTIONS="-c client_min_messages=warning"
for b in kelvora-server kelvora-sql-for; do
    [ -x "$bin_dir/$b" ] || { echo "backend bench: $bin_dir/$b is missing (build first)" >&2; exit 1; }
done
command -v wrk >/dev/null || { echo "backend bench: wrk is missing" >&2; exit 1; }
work=$(mktemp -d /tmp/kelvora-bench.XXXXXX)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
[ -n "${BENCH_KEEP:-}" ] && trap - EXIT

# The busy store of the database benchmark, in a database of our own.
scripts/db.sh fresh "$db" >/dev/null || exit 1
psql -X -q -v ON_ERROR_STOP=1 -d "$db" -f supabase/bench/gerar.sql >/dev/null || exit 1
psql -X -q -d "$db" -c "analyze" >/dev/null

owner=00000000-0000-4000-8000-000000000001
printf '%s\n' "$(head -c 48 /dev/urandom | base64 | tr -d '/+=\n')" >"$work/jwt-secret"
chmod 600 "$work/jwt-secret"
KELVORA_DB_NAME=$db KELVORA_LISTEN=127.0.0.1:$port KELVORA_JWT_SECRET_FILE=$work/jwt-secret KELVORA_MAIL_DIR=$work/mail \
    KELVORA_STORAGE_DIR=$work/storage KELVORA_DB_POOL_SIZE=16 KELVORA_SERVER_BIN=$bin_dir/kelvora-server \
    scripts/server.sh >"$work/server.log" 2>&1 &
server_pid=$!
key=sb_publishable_kelvoraLocal_0123456789abcdefgh
for _ in $(seq 1 100); do
    curl -fs -o /dev/null -H "apikey: $key" "http://127.0.0.1:$port/auth/v1/health" && break
    sleep 0.1
done

# An access token for the store owner, signed with this run's secret (as the server signs its own).
token=$(SECRET=$(cat "$work/jwt-secret") SUB=$owner node -e '
const c = require("node:crypto"); const b = (o) => Buffer.from(JSON.stringify(o)).toString("base64url");
const now = Math.floor(Date.now() / 1000);
const h = b({ alg: "HS256", typ: "JWT" }), p = b({ sub: process.env.SUB, role: "authenticated", aud: "authenticated", iat: now, exp: now + 3600 });
console.log(`${h}.${p}.${c.createHmac("sha256", process.env.SECRET).update(`${h}.${p}`).digest("base64url")}`);')
cutoff=$(date -u -d '30 days ago' +%Y-%m-%dT%H:%M:%S+00:00)
select='id,numero,status,defeito_relatado,data_entrada,data_previsao,data_entrega,valor_servico,valor_pecas,desconto,valor_total,pago,token_publico,garantia_dias,cliente:clientes(nome,telefone),aparelho:aparelhos(marca,modelo,cor,imei)'
query="select=$select&status=in.(orcamento,aprovado,em_reparo,aguardando_peca,pronto,entregue)&or=(status.neq.entregue,data_entrega.gte.$cutoff)&order=data_entrada.asc"
enc_query=$(node -e 'const [s, q] = process.argv.slice(1); const p = new URLSearchParams(); for (const kv of q.split("&")) { const i = kv.indexOf("="); p.append(kv.slice(0, i), kv.slice(i + 1)); } console.log(p.toString());' "$select" "$query")
rows=$(curl -fsS -H "apikey: $key" -H "Authorization: Bearer $token" "http://127.0.0.1:$port/rest/v1/ordens?$enc_query" | node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>{const a=JSON.parse(s);console.log(a.length, Buffer.byteLength(s))})')

# measure NAME QUERY: wrk on the server beside pgbench on the same transaction (prelude as the owner,
# the statement, commit), at 1 and 16 clients.
measure() {
    local name=$1 query=$2
    local sql
    sql=$("$bin_dir/kelvora-sql-for" "host=$PGHOST port=$PGPORT user=postgres dbname=$db" ordens "$query") || return 1
    cat >"$work/$name.sql" <<SQL
BEGIN READ ONLY;
SELECT set_config('role', 'authenticated', true), set_config('request.jwt.claims', '$claims', true), set_config('request.method', 'GET', true), set_config('request.path', '/rest/v1/ordens', true), set_config('request.headers', '{}', true), set_config('search_path', 'public', true), set_config('statement_timeout', '8000', true);
$sql;
COMMIT;
SQL
    local url="http://127.0.0.1:$port/rest/v1/ordens?$query" c t out rps p50 p99 errs pg tps lat
    for c in 1 16; do
        t=$((c < 2 ? 1 : 2))
        out=$(wrk -t$t -c$c -d${seconds}s --timeout 30s --latency -H "apikey: $key" -H "Authorization: Bearer $token" "$url" 2>&1)
        rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
        p50=$(awk '$1 == "50%" {print $2}' <<<"$out")
        p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
        errs=$(grep -E "Non-2xx|Socket errors" <<<"$out" | tr '\n' ' ')
        printf '%-34s %10s %10.2f %10.2f %s\n' "$name server (wrk) c=$c" "$rps" "$(ms "$p50")" "$(ms "$p99")" "$errs"
        pg=$(pgbench -n -M extended -f "$work/$name.sql" -c $c -j $t -T "$seconds" --log --log-prefix="$work/pgb" "$db" 2>&1)
        tps=$(awk '/^tps/ {print $3}' <<<"$pg")
        lat=$(cat "$work"/pgb.* | awk '{print $3 / 1000}' | sort -n | awk '{a[NR] = $1} END {printf "%.2f %.2f", a[int(NR * 0.5) + 1], a[int(NR * 0.99) + 1]}')
        rm -f "$work"/pgb.*
        printf '%-34s %10.1f %10s %10s\n' "$name pgbench (same SQL) c=$c" "$tps" ${lat}
        awk -v a="$rps" -v b="$tps" -v n="$name" -v c=$c 'BEGIN { if (b > 0) printf "%s ratio server/pgbench c=%d: %.2f\n", n, c, a / b }'
    done
}
ms() { awk -v v="$1" 'BEGIN { if (v ~ /us$/) { sub(/us/, "", v); print v / 1000 } else if (v ~ /ms$/) { sub(/ms/, "", v); print v } else { sub(/s/, "", v); print v * 1000 } }'; }
claims="{\"sub\":\"$owner\",\"role\":\"authenticated\",\"aud\":\"authenticated\"}"

report=${KELVORA_RESULTS:+$KELVORA_RESULTS/backend-bench.txt}
report=${report:-$work/report.txt}
{
    read -r nrows nbytes <<<"$rows"
    echo "Kelvora backend: the orders board read ($nrows rows, $nbytes bytes of JSON) on the busy store,"
    echo "and a one-row read that shows the server's own cost per request; ${seconds}s per run, $(nproc) cores"
    printf '%-34s %10s %10s %10s\n' "run" "req/s" "p50 ms" "p99 ms"
    measure board "$enc_query"
    measure one-row "select=id,numero&limit=1"
} | tee "$report"
