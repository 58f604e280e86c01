#!/usr/bin/env bash
# Load through the relay and directly against zebserveur, with zebclient --charge: 1 and 100
# concurrent clients, 1 KiB echo requests; orders per second and p50/p99 latency.
#   bench/charge_relais.sh [build folder] [echoes for 1 client] [echoes per client for 100]
# Direct runs measure a clear channel (zebserveur --clair and zebclient --clair, a
# demonstration-only mode) and an encrypted one; through the relay the outside channel is
# always encrypted. Run it on an otherwise quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seul=${2:-5000}
parallele=${3:-100}
dossier=$(mktemp -d)
source bench/relais_commun.sh

serveur chiffre port_chiffre
serveur clair port_clair --clair
port_relais=$(port_libre)
relais "$port_chiffre" "$port_relais"

echec=0
mesurer() { # $1 label, $2 port, $3 clients, $4 echoes per client, then extra options
  local sortie
  sortie=$(ZEB_MOT_DE_PASSE=secret "$build/tools/zebclient/zebclient" --adresse "127.0.0.1:$2" \
    --login martin --echo 1024 --charge "$3" --nombre "$4" --delai-max 600 "${@:5}" 2>&1) || {
    echo "| $1 | $3 | échec : $(echo "$sortie" | tail -1) | | |"
    echec=1
    return
  }
  local ops p50 p99
  ops=$(echo "$sortie" | sed -nE 's/.*, ([0-9]+) ordres par seconde/\1/p')
  p50=$(echo "$sortie" | sed -nE 's/.*p50 ([0-9]+) µs.*/\1/p')
  p99=$(echo "$sortie" | sed -nE 's/.*p99 ([0-9]+) µs.*/\1/p')
  echo "| $1 | $3 | $ops | $p50 | $p99 |"
}

echo "| chemin | clients | ordres/s | p50 (µs) | p99 (µs) |"
echo "|---|---|---|---|---|"
for n in 1 100; do
  nombre=$([ "$n" -eq 1 ] && echo "$seul" || echo "$parallele")
  mesurer "direct, en clair" "$port_clair" "$n" "$nombre" --clair
  mesurer "direct, chiffré" "$port_chiffre" "$n" "$nombre"
  mesurer "relais, chiffré" "$port_relais" "$n" "$nombre"
done
if [ "$echec" -ne 0 ]; then
  echo "charge_relais: at least one measurement failed (rows marked échec)" >&2
  exit 1
fi
