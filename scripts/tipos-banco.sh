#!/usr/bin/env bash
# The page's database types (ui/core/banco.tipos.ts), read from a freshly migrated database.
#   tipos-banco.sh             rewrite the file (make types)
#   tipos-banco.sh --conferir  as a suite (JUnit in $KELVORA_RESULTS): the committed file must be what a
#                              fresh run writes, and the generator must read a schema of every kind right
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
alvo=ui/core/banco.tipos.ts
banco=kelvora_tipos_$$
caso=kelvora_tipos_caso_$$
temporario=$(mktemp -d)
encerrar() {
    scripts/db.sh psql postgres -qc "drop database if exists $banco with (force)" >/dev/null 2>&1
    scripts/db.sh psql postgres -qc "drop database if exists $caso with (force)" >/dev/null 2>&1
    rm -rf "$temporario"
}
trap encerrar EXIT

scripts/db.sh fresh "$banco" || exit 1

if [ "${1:-}" != --conferir ]; then
    node scripts/tipos-banco.mjs --banco "$banco" --saida "$alvo" || exit 1
    echo "wrote $alvo"
    exit 0
fi

# shellcheck source=scripts/junit.sh
. scripts/junit.sh

# 1. The committed file is current.
saida=''
if ! node scripts/tipos-banco.mjs --banco "$banco" --saida "$temporario/banco.tipos.ts" 2>&1; then
    saida='the generator failed on the migrated schema'
elif ! diferenca=$(diff -u "$alvo" "$temporario/banco.tipos.ts"); then
    saida="$alvo is not what the migrations give: run 'make types' and commit it."$'\n'"$diferenca"
fi
junit_case tipos "$alvo is current" "$saida"

# 2. A schema with every kind of column, relation and function, typed as supabase-js reads it:
#    scripts/tipos-banco-caso/uso.ts compiles only when the generated types say what PostgreSQL says.
saida=''
scripts/db.sh psql postgres -qc "create database $caso template template0" >/dev/null &&
    scripts/db.sh psql "$caso" -qX -v ON_ERROR_STOP=1 -f scripts/tipos-banco-caso/esquema.sql >/dev/null ||
    saida='could not build the sample schema'
if [ -z "$saida" ]; then
    cp scripts/tipos-banco-caso/uso.ts "$temporario/"
    cat >"$temporario/tsconfig.json" <<JSON
{
  "compilerOptions": {
    "target": "ES2022", "lib": ["ES2023", "DOM"], "module": "ESNext", "moduleResolution": "bundler",
    "strict": true, "noEmit": true, "skipLibCheck": true, "types": [],
    "paths": { "@supabase/supabase-js": ["$root/node_modules/@supabase/supabase-js"] }
  },
  "files": ["uso.ts"]
}
JSON
    if ! node scripts/tipos-banco.mjs --banco "$caso" --saida "$temporario/banco.tipos.ts" 2>&1; then
        saida='the generator failed on the sample schema'
    elif ! erros=$(npx tsc -p "$temporario/tsconfig.json" 2>&1); then
        saida="the sample schema's types disagree with scripts/tipos-banco-caso/uso.ts:"$'\n'"$erros"
    fi
fi
junit_case tipos "sample schema" "$saida"

junit_finish tipos
