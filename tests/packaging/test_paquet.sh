#!/usr/bin/env bash
# The Debian package as an administrator gets it: test_paquet.sh <case> <build folder>
# <version>. Each case exits 0 when it holds, 77 when a tool it needs is missing (skipped,
# with a message), anything else when it fails.
set -euo pipefail
cas=$1 build=$2 version=$3
deb="$build/zebrelais_${version}_$(dpkg --print-architecture).deb"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

echec() { echo "FAIL: $*" >&2; exit 1; }
ignorer() { echo "SKIP: $*"; exit 77; }
# The package unpacked as dpkg would install it, in a folder of the test's.
deballer() {
  [ -f "$deb" ] || echec "no package $deb"
  dpkg-deb -x "$deb" "$travail/racine"
}

case $cas in
construction)
  rm -f "$deb"
  (cd "$build" && cpack --config CPackConfig.cmake) >"$travail/cpack.log" 2>&1 ||
    { cat "$travail/cpack.log"; echec "cpack failed"; }
  [ -f "$deb" ] || echec "cpack wrote no $deb"
  ;;

contenu)
  dpkg-deb -c "$deb" | awk '{ print $6 ($7 ? " " $7 " " $8 : "") }' >"$travail/liste"
  for attendu in \
    "./usr/lib/zebrelais/zebrelais" \
    "./usr/lib/zebrelais/zebrelais_en.qm" \
    "./usr/sbin/zebrelais -> ../lib/zebrelais/zebrelais" \
    "./lib/systemd/system/zebrelais.service" \
    "./usr/share/man/man8/zebrelais.8.gz" \
    "./usr/share/bash-completion/completions/zebrelais" \
    "./usr/share/doc/zebrelais/copyright" \
    "./usr/share/doc/zebrelais/changelog.gz"; do
    grep -qxF "$attendu" "$travail/liste" || { cat "$travail/liste"; echec "missing: $attendu"; }
  done
  # Nothing of the build tree: no test, benchmark or demonstration program.
  if grep -E 'test_|bench_|zebserveur|zebclient|zebunite' "$travail/liste"; then
    echec "build-tree programs in the package"
  fi
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || echec "version $(dpkg-deb -f "$deb" Version)"
  depends=$(dpkg-deb -f "$deb" Depends)
  for paquet in adduser libqt6core6 libqt6network6 libqt6widgets6 libssl3 zlib1g libsystemd0; do
    [[ ", $depends," == *", $paquet"[\ ,]* ]] || echec "Depends lacks $paquet: $depends"
  done
  dpkg-deb -I "$deb" postinst prerm postrm >/dev/null || echec "maintainer scripts missing"
  ;;

installation)
  deballer
  sortie=$("$travail/racine/usr/sbin/zebrelais" --version) || echec "--version exited $?"
  [ "$sortie" = "zebrelais $version" ] || echec "--version printed: $sortie"
  "$travail/racine/usr/sbin/zebrelais" --help | grep -q -- "-InstallerServiceNT" ||
    echec "--help lacks the installer"
  ;;

unite)
  command -v systemd-analyze >/dev/null || ignorer "systemd-analyze absent : unités non vérifiées"
  deballer
  unite="$travail/racine/lib/systemd/system/zebrelais.service"
  # verify checks that the program exists: point the copy at the unpacked one.
  mkdir "$travail/unites"
  sed "s|^ExecStart=/usr/sbin/zebrelais|ExecStart=$travail/racine/usr/sbin/zebrelais|" "$unite" \
    >"$travail/unites/zebrelais.service"
  systemd-analyze verify --man=no "$travail/unites/zebrelais.service" ||
    echec "systemd-analyze verify"
  if ! systemd-analyze security --offline=yes "$unite" >"$travail/securite" 2>&1; then
    grep -q -- "--offline" "$travail/securite" && ignorer "systemd-analyze sans --offline"
  fi
  tail -1 "$travail/securite"
  systemd-analyze security --offline=yes --threshold=25 "$unite" >/dev/null ||
    echec "exposure above 2.5"
  grep -qx "ExecStart=/usr/sbin/zebrelais -svc" "$unite" || echec "ExecStart"
  grep -qx "User=zebrelais" "$unite" || echec "User"
  ;;

manuel)
  command -v man >/dev/null || ignorer "man absent : page de manuel non vérifiée"
  deballer
  page="$travail/racine/usr/share/man/man8/zebrelais.8.gz"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$travail/page" 2>"$travail/avertissements"
  [ ! -s "$travail/avertissements" ] || { cat "$travail/avertissements"; echec "man warnings"; }
  for section in NAME SYNOPSIS DESCRIPTION "COMMAND LINE" "EXIT STATUS" FILES ENVIRONMENT \
    SIGNALS "LOGS AND JOURNALS" SERVICE EXAMPLES; do
    grep -qx "$section" "$travail/page" || echec "no section $section"
  done
  for forme in -InstallerServiceNT -DesinstallerServiceNT -DesinstallerServicesNTOrvane \
    -svc --help --version ZEB_DOSSIER_PARAMETRES SIGHUP /etc/zebrelais/zebrelais.xcfg; do
    grep -q -- "$forme" "$travail/page" || echec "the page does not mention $forme"
  done
  ;;

completion)
  deballer
  mkdir "$travail/unites"
  printf '[Unit]\nDescription=Orvane - Relais\n' >"$travail/unites/RelaisZEB.service"
  printf '[Unit]\nDescription=Orvane - ZEB\n' >"$travail/unites/ZEB.target"
  printf '[Unit]\nDescription=Autre chose\n' >"$travail/unites/autre.service"
  # Prints what completing the last word of the line gives, one per line, sorted.
  completer() {
    ZEB_DOSSIER_UNITES="$travail/unites" bash -c '
      source "$1"; shift
      COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
      _zebrelais; printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort' \
      - "$travail/racine/usr/share/bash-completion/completions/zebrelais" "$@"
  }
  verifier() { # verifier <expected, space-separated> <words...>
    local attendu=$1; shift
    local obtenu; obtenu=$(completer "$@" | paste -sd " " -)
    [ "$obtenu" = "$attendu" ] || echec "completing '$*': '$obtenu', expected '$attendu'"
  }
  verifier "-Descriptif -DesinstallerServiceNT -DesinstallerServicesNTOrvane" zebrelais -Des
  verifier "--help" zebrelais --he
  verifier "RelaisZEB" zebrelais -DesinstallerServiceNT -Identifiant ""
  verifier "ZEB" zebrelais -InstallerServiceNT -Groupe ""
  verifier "" zebrelais -InstallerServiceNT -Titre -
  verifier "" zebrelais 10.0.0.5 49500 -- -Ins
  ;;

lintian)
  command -v lintian >/dev/null || ignorer "lintian absent : paquet non examiné"
  # Findings that are not faults are explained in the package's lintian overrides.
  lintian --pedantic --fail-on error,warning,pedantic "$deb" >"$travail/lintian" 2>&1 ||
    { cat "$travail/lintian"; echec "lintian findings"; }
  ;;

*)
  echec "unknown case $cas"
  ;;
esac
