#!/usr/bin/env bash
# Soak: rounds of 100 outside clients that connect through the relay, log in, exchange echoes
# and leave, for a given time; the relay's resident memory (RSS) is printed every minute, so
# that a leak shows as a rising column. Exits non-zero when a round fails or the relay dies.
#   bench/endurance_relais.sh [build folder] [minutes] [clients per round] [echoes per client]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
minutes=${2:-10}
clients=${3:-100}
echos=${4:-5}
dossier=$(mktemp -d)
source bench/relais_commun.sh

serveur principal port_principal
port_relais=$(port_libre)
relais "$port_principal" "$port_relais"


echo "| minute | rounds | clients served | relay RSS (KiB) |"
echo "|---|---|---|---|"
echo "| 0 | 0 | 0 | $(rss "$pid_relais") |"
debut=$(date +%s)
prochaine=60
tours=0
while :; do
  ecoule=$(( $(date +%s) - debut ))
  while [ "$ecoule" -ge "$prochaine" ]; do
    echo "| $((prochaine / 60)) | $tours | $((tours * clients)) | $(rss "$pid_relais") |"
    prochaine=$((prochaine + 60))
  done
  [ "$ecoule" -ge $((minutes * 60)) ] && break
  sortie=$(ZEB_MOT_DE_PASSE=secret "$build/tools/zebclient/zebclient" \
    --adresse "127.0.0.1:$port_relais" --login martin --echo 1024 --charge "$clients" \
    --nombre "$echos" --delai-max 120 2>&1) || {
    echo "round $((tours + 1)) failed: $(echo "$sortie" | tail -1)" >&2
    exit 1
  }
  kill -0 "$pid_relais" 2>/dev/null || { echo "the relay died" >&2; exit 1; }
  tours=$((tours + 1))
done
