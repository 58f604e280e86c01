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
utilisateurs=tools/zebserveur/utilisateurs-exemple.txt
dossier=$(mktemp -d)
pids=()
arreter() {
  local p
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$dossier"
}
trap arreter EXIT

# The number ending the first line of $1 that matches $2, once it shows (process $3 alive).
attendre_port() {
  local i
  for i in $(seq 1 300); do
    if grep -qE "$2" "$1" 2>/dev/null; then
      grep -oE "$2" "$1" | head -1 | grep -oE '[0-9]+$'
      return 0
    fi
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

serveur() { # $1 log name, then extra options; prints the TCP port
  "$build/tools/zebserveur/zebserveur" --utilisateurs "$utilisateurs" --adresse 127.0.0.1 \
    --port-tcp 0 --silencieux "${@:2}" >"$dossier/$1.log" 2>&1 </dev/null &
  pids+=($!)
  attendre_port "$dossier/$1.log" 'port [0-9]+' "$!"
}

port_chiffre=$(serveur chiffre)
port_clair=$(serveur clair --clair)
ZEB_MOT_DE_PASSE=racine QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$dossier/donnees" \
  "$build/app/zebrelais" --serveur "127.0.0.1:$port_chiffre" --login admin --port-tcp 0 \
  >"$dossier/relais.log" 2>&1 </dev/null &
pids+=($!)
port_relais=$(attendre_port "$dossier/relais.log" "l'écoute sur le port [0-9]+" "$!")

mesurer() { # $1 label, $2 port, $3 clients, $4 echoes per client, then extra options
  local sortie
  sortie=$(ZEB_MOT_DE_PASSE=secret "$build/tools/zebclient/zebclient" --adresse "127.0.0.1:$2" \
    --login martin --echo 1024 --charge "$3" --nombre "$4" --delai-max 600 "${@:5}" 2>&1) || {
    echo "| $1 | $3 | échec : $(echo "$sortie" | tail -1) | | |"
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
