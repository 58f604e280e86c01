#!/usr/bin/env bash
# Instructions the relay spends per forwarded echo (the 1 KiB encrypted request to the main
# server and its reply), counted by callgrind: steady where times are not, on a shared
# machine. For 1 and for 100 clients, the relay runs twice under valgrind with zebclient
# --charge sending a different number of echoes; the difference between the two totals,
# divided by the difference in echoes, leaves out start-up and logins. Then the functions
# that take most of the larger run (self cost). Exits non-zero, saying why, when a step fails.
#   bench/instructions_relais.sh [build folder] [echoes for 1 client] [echoes per client for 100]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seul=${2:-2000}
parallele=${3:-20}
dossier=$(mktemp -d)
sans_blacklistage=1
source bench/relais_commun.sh

# valgrind, like HAProxy for the load bench, is installed by this bench only.
if ! command -v valgrind >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo -n"
  $sudo apt-get install -y -qq valgrind >/dev/null 2>&1 ||
    { $sudo apt-get update -qq >/dev/null 2>&1 && $sudo apt-get install -y -qq valgrind >/dev/null 2>&1; } ||
    { echo "instructions_relais: cannot install valgrind with apt-get" >&2; exit 1; }
fi

serveur principal port_serveur
relais_exe=$(realpath "${ZEB_RELAIS_EXE:-$build/app/zebrelais}")
enveloppe="$dossier/relais_callgrind.sh"

# Total instructions of one relay run: $1 clients, $2 echoes per client, $3 output file.
compter() {
  local port sortie
  cat >"$enveloppe" <<EOF
#!/bin/sh
exec valgrind --tool=callgrind --callgrind-out-file="$3" "$relais_exe" "\$@"
EOF
  chmod +x "$enveloppe"
  port=$(port_libre)
  ZEB_RELAIS_EXE="$enveloppe" relais "$port_serveur" "$port"
  if ! sortie=$(ZEB_MOT_DE_PASSE=secret "$build/tools/zebclient/zebclient" \
      --adresse "127.0.0.1:$port" --login martin --echo 1024 --charge "$1" --nombre "$2" \
      --delai-max 600 2>&1); then
    echo "instructions_relais: the run '$1 clients, $2 echoes' failed: $(echo "$sortie" | tail -1)" >&2
    exit 1
  fi
  kill -TERM "$pid_relais"
  wait "$pid_relais" 2>/dev/null || true
  local total
  total=$(sed -nE 's/^(summary|totals): ([0-9]+).*/\2/p' "$3" | head -1)
  if [ -z "$total" ]; then
    echo "instructions_relais: callgrind wrote no total for '$1 clients, $2 echoes'" >&2
    exit 1
  fi
  echo "$total"
}

echo "| clients | echoes (small run / large run) | relay instructions (small run / large run) | per echo |"
echo "|---|---|---|---|"
for n in 1 100; do
  petit=$([ "$n" -eq 1 ] && echo "$seul" || echo "$parallele")
  grand=$((petit * 3))
  a=$(compter "$n" "$petit" "$dossier/cg.$n.petit")
  b=$(compter "$n" "$grand" "$dossier/cg.$n.grand")
  echo "| $n | $((n * petit)) / $((n * grand)) | $a / $b | $(( (b - a) / (n * (grand - petit)) )) |"
done

echo
echo "Relay functions by self cost, 100 clients, larger run:"
callgrind_annotate --threshold=80 "$dossier/cg.100.grand" 2>/dev/null |
  sed -nE '/^-+$/,$p' | grep -E '^ *[0-9,]+ ' | sed -n '1,25p'
