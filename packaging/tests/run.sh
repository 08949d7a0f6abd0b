#!/usr/bin/env bash
# The package suite: kelvora-admin against a store of its own (admin.sh), then the Debian package made
# by CPack from a built tree (KELVORA_PACKAGE_BUILD, default build): its contents, its dependencies,
# its systemd units (systemd-analyze verify) and lintian. The package is inspected, never installed.
# JUnit: $KELVORA_RESULTS/pacote-admin.xml and $KELVORA_RESULTS/pacote.xml.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
# shellcheck source=scripts/junit.sh
. scripts/junit.sh
suite=pacote
build=$(realpath "${KELVORA_PACKAGE_BUILD:-build}")

packaging/tests/admin.sh
admin_rc=$?

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
versao=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$tmp/kelvora_${versao}_amd64.deb
saida=$(cd "$build" && nice cpack -G DEB -B "$tmp" 2>&1)
if [ ! -s "$deb" ]; then
    junit_case "$suite" "cpack builds kelvora_${versao}_amd64.deb" "$saida"
    junit_finish "$suite"
fi
junit_case "$suite" "cpack builds kelvora_${versao}_amd64.deb" ''

# Contents: what the package must hold, one path a line.
conteudo=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
{
    printf '%s\n' /usr/bin/kelvora /usr/lib/kelvora/kelvora-server /usr/sbin/kelvora-admin \
        /usr/share/applications/com.ostrevin.os.desktop /usr/share/metainfo/com.ostrevin.os.metainfo.xml \
        /lib/systemd/system/kelvora-db.service /lib/systemd/system/kelvora-server.service \
        /lib/systemd/system/kelvora-backup.service /lib/systemd/system/kelvora-backup.timer \
        /usr/share/doc/kelvora/copyright /usr/share/doc/kelvora/changelog.gz
    for s in 16 24 32 48 64 128 256; do echo "/usr/share/icons/hicolor/${s}x$s/apps/com.ostrevin.os.png"; done
    for f in supabase/local/*.sql; do echo "/usr/share/kelvora/migrations/local/${f##*/}"; done
    for f in supabase/migrations/*.sql; do echo "/usr/share/kelvora/migrations/${f##*/}"; done
    [ ! -e "$build/pagina/acompanhamento/index.html" ] || echo /usr/share/kelvora/acompanhamento/index.html
} >"$tmp/esperado"
faltam=$(grep -vxF -f <(echo "$conteudo") "$tmp/esperado")
junit_case "$suite" "holds the program, the server, kelvora-admin, the units, the migrations, the desktop entry and the icons" \
    "${faltam:+missing: $faltam}"

raiz=$tmp/raiz
dpkg-deb -x "$deb" "$raiz"
falha=''
for s in 16 24 32 48 64 128 256; do
    [[ $(file "$raiz/usr/share/icons/hicolor/${s}x$s/apps/com.ostrevin.os.png") == *"PNG image data, $s x $s,"* ]] ||
        falha+="the ${s} px icon is not a ${s}×${s} PNG; "
done
appstreamcli validate --no-net "$raiz/usr/share/metainfo/com.ostrevin.os.metainfo.xml" >"$tmp/appstream" 2>&1 ||
    falha+="$(cat "$tmp/appstream")"
grep -q "<release version=\"$versao\"" "$raiz/usr/share/metainfo/com.ostrevin.os.metainfo.xml" || falha+="no release $versao in the metadata; "
junit_case "$suite" "icons at their sizes and valid AppStream metadata" "$falha"

# Libraries come from dpkg-shlibdeps, programs it cannot see are named.
depende=$(dpkg-deb -f "$deb" Depends)
falha=''
for d in libwebkit2gtk-4.1-0 libgtk-3-0 libpq5 libsodium23 libjwt postgresql-15; do
    grep -q "$d" <<<"$depende" || falha+="no $d; "
done
# Listed once: under pipefail, `tar -t | grep -q` fails whenever grep stops reading before tar is done.
controle=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
for s in postinst prerm postrm; do
    grep -qx "./$s" <<<"$controle" || falha+="no $s; "
done
junit_case "$suite" "dependencies computed from the binaries and the maintainer scripts present" "${falha:+$falha (Depends: $depende)}"

# The units as installed: a root holding the package, what the units run from elsewhere, and the
# system's own units they hang on. systemd-analyze only warns about a bad value, so any output fails.
mkdir -p "$raiz/bin" "$raiz/usr/lib/postgresql/15/bin"
cp /bin/kill "$raiz/bin/"
cp /usr/lib/postgresql/15/bin/postgres "$raiz/usr/lib/postgresql/15/bin/"
cp -n /lib/systemd/system/*.target /lib/systemd/system/*.slice "$raiz/lib/systemd/system/"
unidades=(kelvora-db.service kelvora-server.service kelvora-backup.service kelvora-backup.timer)
saida=$(cd "$raiz/lib/systemd/system" && systemd-analyze verify --man=no --root="$raiz" "${unidades[@]}" 2>&1)
rc=$?
falha=''
[ $rc -eq 0 ] && [ -z "$saida" ] || falha="systemd-analyze verify (exit $rc): $saida"
# Hardening every service keeps: unit | settings it must have.
while IFS='|' read -r unidade exigidas; do
    [ -n "$unidade" ] || continue
    IFS=, read -ra lista <<<"$exigidas"
    for e in "${lista[@]}"; do
        grep -qx "$e" "$raiz/lib/systemd/system/$unidade" || falha+=" $unidade lacks $e;"
    done
done <<'UNIDADES'
kelvora-db.service|User=kelvora,Restart=on-failure,NoNewPrivileges=yes,ProtectSystem=strict,PrivateTmp=yes,ReadWritePaths=/var/lib/kelvora,WantedBy=multi-user.target
kelvora-server.service|User=kelvora,Restart=on-failure,NoNewPrivileges=yes,ProtectSystem=strict,PrivateTmp=yes,ReadWritePaths=/var/lib/kelvora,WantedBy=multi-user.target,EnvironmentFile=/etc/kelvora/kelvora.env
kelvora-backup.service|User=kelvora,NoNewPrivileges=yes,ProtectSystem=strict,PrivateTmp=yes,ExecStart=/usr/sbin/kelvora-admin manutencao
kelvora-backup.timer|Persistent=true,WantedBy=timers.target
UNIDADES
junit_case "$suite" "systemd-analyze verify accepts the units, hardened and started at boot" "$falha"

saida=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1)
rc=$?
echo "$saida" >"$KELVORA_RESULTS/pacote-lintian.txt"
falha=''
[ $rc -eq 0 ] || falha="lintian (exit $rc): $(grep '^E: ' <<<"$saida")"
junit_case "$suite" "lintian reports no errors" "$falha"

[ $admin_rc -eq 0 ] || junit_rc=1
junit_finish "$suite"
