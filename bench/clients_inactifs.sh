#!/usr/bin/env bash
# Idle outside clients: 1,000 … 10,000 clients connect to the relay and log in, a thousand
# at a time (one zebclient process per thousand), then stay idle. After each thousand: how
# long it took, the relay's CPU time for it (from /proc/<pid>/stat), and the relay's
# resident memory, in all and per connected client above the empty relay's. Exits non-zero,
# saying why, when a step fails.
#   bench/clients_inactifs.sh [build folder] [clients in all] [clients per step]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
total=${2:-10000}
pas=${3:-1000}
dossier=$(mktemp -d)
sans_blacklistage=1
source bench/relais_commun.sh

# Every client is a socket in the relay and one in its zebclient process: the soft limit on
# open files goes up to what is needed, within the hard limit.
besoin=$((total + 1024))
dur=$(ulimit -Hn)
if [ "$dur" != unlimited ] && [ "$dur" -lt "$besoin" ]; then
  echo "clients_inactifs: the open-file hard limit ($dur) is below the $besoin needed" >&2
  exit 1
fi
[ "$(ulimit -Sn)" != unlimited ] && [ "$(ulimit -Sn)" -lt "$besoin" ] && ulimit -Sn "$besoin"

serveur principal port_serveur
port_relais=$(port_libre)
relais "$port_serveur" "$port_relais"
tck=$(getconf CLK_TCK)
rss_vide=$(rss "$pid_relais")

echo "| clients | durée du millier (s) | CPU du relais pour le millier (ms) | RSS du relais (Kio) | Kio par client |"
echo "|---|---|---|---|---|"
echo "| 0 | | | $rss_vide | |"
connectes=0
etape=0
while [ "$connectes" -lt "$total" ]; do
  etape=$((etape + 1))
  n=$(( total - connectes < pas ? total - connectes : pas ))
  sortie="$dossier/clients-$etape.log"
  : >"$sortie"
  ticks0=$(ticks_cpu "$pid_relais")
  t0=$(date +%s%N)
  ZEB_MOT_DE_PASSE=secret "$build/tools/zebclient/zebclient" --adresse "127.0.0.1:$port_relais" \
    --login martin --charge "$n" --nombre 0 --attendre --delai-max 120 >"$sortie" 2>&1 </dev/null &
  pid_client=$!
  pids+=($pid_client)
  # Logged in and idle once the run says its clients wait for the stop.
  until grep -q "connexion gardée jusqu'à l'arrêt" "$sortie"; do
    if ! kill -0 "$pid_client" 2>/dev/null; then
      echo "clients_inactifs: clients $((connectes + 1))-$((connectes + n)) did not all log in:" >&2
      tail -3 "$sortie" >&2
      exit 1
    fi
    kill -0 "$pid_relais" 2>/dev/null || { echo "clients_inactifs: the relay died" >&2; exit 1; }
    sleep 0.05
  done
  t1=$(date +%s%N)
  ticks1=$(ticks_cpu "$pid_relais")
  connectes=$((connectes + n))
  memoire=$(rss "$pid_relais")
  awk -v c="$connectes" -v d="$(( (t1 - t0) / 1000000 ))" -v k="$(( ticks1 - ticks0 ))" \
      -v tck="$tck" -v m="$memoire" -v v="$rss_vide" \
      'BEGIN { printf "| %d | %.2f | %d | %d | %.1f |\n", c, d / 1000, k * 1000 / tck, m, (m - v) / c }'
done
