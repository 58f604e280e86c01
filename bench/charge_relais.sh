#!/usr/bin/env bash
# Load side by side: zebclient --charge straight to zebserveur, through HAProxy in TCP mode
# (the reference middle box) and through the relay, with 1 and 100 concurrent clients sending
# 1 KiB encrypted echo requests. Every client logs in first, then all start together; the
# figures cover the window from that start until the first client is done. For each path:
# orders per second, p50 and p99 latency, the middle box's CPU time per order over the window
# (from /proc/<pid>/stat), and zebclient's own CPU time over the window as a share of it (near
# 100 %, the load generator is what bounds the orders per second); then 100 clients shared
# among several load processes, where the middle box is what bounds them. The paths take
# turns for a number of rounds, so that a burst of other load on the machine falls on all of
# them alike; then each path's median over the rounds and the relay/HAProxy ratios of those
# medians. With ZEB_RELAIS_TEMOIN naming another relay program (an earlier build), that relay
# runs beside this one and takes its turn in every round as the path "témoin": a before/after
# comparison under the same load. Exits non-zero, saying why, when any step fails.
#   bench/charge_relais.sh [build folder] [echoes for 1 client] [echoes per client for 100] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
# Windows of a second or more: the CPU time is read in clock ticks (10 ms), which a shorter
# window would turn into a figure off by several per cent.
seul=${2:-10000}
parallele=${3:-500}
tours=${4:-9}
# The saturated runs: 100 clients in ZEB_CHARGE_PROCESSUS load processes (4 by default; 0
# leaves them out), twice as many echoes per client for a window of a second or more. They
# need a core for each load process, the server and the middle box.
processus=${ZEB_CHARGE_PROCESSUS:-4}
sature=$((2 * parallele))
# 100 clients shared out evenly (99 for 3 processes, say).
clients_sature=$((processus > 0 ? processus * (100 / processus) : 0))
comptes=(1 100)
if [ "$processus" -gt 0 ]; then
  if [ "$(nproc)" -ge $((processus + 2)) ]; then
    comptes+=(sature)
  else
    echo "charge_relais: saturated runs left out: they need $((processus + 2)) cores, this machine has $(nproc)" >&2
  fi
fi
dossier=$(mktemp -d)
sans_blacklistage=1
source bench/relais_commun.sh

installer_haproxy
serveur principal port_serveur
port_haproxy=$(port_libre)
haproxy_tcp "$port_serveur" "$port_haproxy"
port_relais=$(port_libre)
relais "$port_serveur" "$port_relais"
chemins=(direct HAProxy relais)
if [ -n "${ZEB_RELAIS_TEMOIN:-}" ]; then
  pid_principal=$pid_relais
  port_temoin=$(port_libre)
  relais "$port_serveur" "$port_temoin" temoin "$ZEB_RELAIS_TEMOIN"
  pid_temoin=$pid_relais
  pid_relais=$pid_principal
  chemins+=(témoin)
fi

declare -A mesures
# $1 path, $2 port, $3 clients, $4 echoes per client, $5 pid of the middle box (or empty).
mesurer() {
  local sortie options=()
  [ -n "$5" ] && options=(--cpu-processus "$5")
  if ! sortie=$(ZEB_MOT_DE_PASSE=secret "$build/tools/zebclient/zebclient" \
      --adresse "127.0.0.1:$2" --login martin --echo 1024 --charge "$3" --nombre "$4" \
      --delai-max 600 "${options[@]}" 2>&1); then
    echo "charge_relais: the run '$1, $3 clients' failed: $(echo "$sortie" | tail -1)" >&2
    exit 1
  fi
  local ops p50 p99 client cpu="—"
  ops=$(echo "$sortie" | sed -nE 's/.*, ([0-9]+) ordres par seconde/\1/p')
  p50=$(echo "$sortie" | sed -nE 's/.*p50 ([0-9]+) µs.*/\1/p')
  p99=$(echo "$sortie" | sed -nE 's/.*p99 ([0-9]+) µs.*/\1/p')
  client=$(echo "$sortie" | sed -nE 's/^CPU du client : [0-9.]+ µs par ordre, ([0-9]+) % .*/\1/p')
  if [ -n "$5" ]; then
    cpu=$(echo "$sortie" | sed -nE 's/^CPU du processus [0-9]+ : ([0-9.]+) µs par ordre.*/\1/p')
  fi
  if [ -z "$ops" ] || [ -z "$p50" ] || [ -z "$p99" ] || [ -z "$client" ] || [ -z "$cpu" ]; then
    echo "charge_relais: no figures from the run '$1, $3 clients':" >&2
    echo "$sortie" >&2
    exit 1
  fi
  mesures["$1,$3"]+="$ops $p50 $p99 $cpu $client"$'\n'
  echo "| $tour | $1 | $3 | $ops | $p50 | $p99 | $cpu | $client |"
}

# 100 clients again, shared among $processus load processes that log in, then start together
# when the start file appears: with the load generators no longer busy all through the window,
# the middle box (or the server behind it) is what bounds the orders per second. Orders/s add
# up; p50 is the processes' median, p99 the highest; the middle box's CPU per order is its CPU
# over a window (the windows nearly coincide) over every process's orders; the client column
# shows the busiest process. $1 path, $2 port, $3 pid of the middle box (or empty).
mesurer_sature() {
  local i depart="$dossier/depart.$tour.$1" options=() pids_charge=() sorties=()
  [ -n "$3" ] && options=(--cpu-processus "$3")
  for i in $(seq 1 "$processus"); do
    sorties+=("$dossier/sature.$tour.$1.$i")
    ZEB_MOT_DE_PASSE=secret "$build/tools/zebclient/zebclient" --adresse "127.0.0.1:$2" \
      --login martin --echo 1024 --charge $((100 / processus)) --nombre "$sature" \
      --delai-max 600 --depart-fichier "$depart" "${options[@]}" >"${sorties[-1]}" 2>&1 &
    pids_charge+=($!)
  done
  local pret
  for i in "${!sorties[@]}"; do
    for pret in $(seq 1 6000); do
      grep -q '^Clients prêts' "${sorties[i]}" && break
      if ! kill -0 "${pids_charge[i]}" 2>/dev/null; then
        echo "charge_relais: a load process of '$1, saturated' ended before its start:" >&2
        cat "${sorties[i]}" >&2
        exit 1
      fi
      sleep 0.01
    done
  done
  touch "$depart"
  for i in "${!pids_charge[@]}"; do
    if ! wait "${pids_charge[i]}"; then
      echo "charge_relais: a load process of '$1, saturated' failed: $(tail -1 "${sorties[i]}")" >&2
      exit 1
    fi
  done
  local ligne
  if ! ligne=$(awk -v n="$processus" -v mesure="$3" '
      /ordres par seconde/ { sub(/.*, /, ""); ops += $1; ++ok }
      /^Latence/ { p50[++k] = $4; if ($7 > p99) p99 = $7 }
      /^CPU du client/ { if ($9 > client) client = $9 }
      /^CPU du processus/ { gsub(/[()]/, ""); cpu += $10; ordres += $13 }
      END {
        if (ok != n || k != n || (mesure != "" && ordres == 0)) exit 1
        for (i = 2; i <= n; ++i)
          for (j = i; j > 1 && p50[j - 1] > p50[j]; --j) { t = p50[j]; p50[j] = p50[j - 1]; p50[j - 1] = t }
        m = n % 2 ? p50[(n + 1) / 2] : (p50[n / 2] + p50[n / 2 + 1]) / 2
        printf "%d %.0f %d %s %d\n", ops, m, p99, mesure == "" ? "—" : sprintf("%.1f", cpu / n / ordres), client
      }' "${sorties[@]}"); then
    echo "charge_relais: no figures from the run '$1, saturated':" >&2
    cat "${sorties[@]}" >&2
    exit 1
  fi
  mesures["$1,sature"]+="$ligne"$'\n'
  read -r -a m <<<"$ligne"
  echo "| $tour | $1 | $clients_sature ($processus processus) | ${m[0]} | ${m[1]} | ${m[2]} | ${m[3]} | ${m[4]} |"
}

# The median of each column over the rounds of path $1 with $2 clients.
medianes() {
  local colonne valeurs=()
  for colonne in 1 2 3 4 5; do
    valeurs+=("$(printf '%s' "${mesures["$1,$2"]}" | awk -v c="$colonne" 'NF { print $c }' |
      sort -g | awk -v c="$colonne" '{ v[NR] = $1 } END {
        if (NR == 0 || v[1] == "—") { print "—"; exit }
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf(c == 4 ? "%.1f\n" : "%.0f\n", m) }')")
  done
  echo "${valeurs[*]}"
}

echo "| tour | chemin | clients | ordres/s | p50 (µs) | p99 (µs) | CPU intermédiaire (µs/ordre) | CPU client (% fenêtre) |"
echo "|---|---|---|---|---|---|---|---|"
for tour in $(seq 1 "$tours"); do
  for n in 1 100; do
    nombre=$([ "$n" -eq 1 ] && echo "$seul" || echo "$parallele")
    mesurer "direct" "$port_serveur" "$n" "$nombre" ""
    mesurer "HAProxy" "$port_haproxy" "$n" "$nombre" "$pid_haproxy"
    mesurer "relais" "$port_relais" "$n" "$nombre" "$pid_relais"
    [ -n "${ZEB_RELAIS_TEMOIN:-}" ] && mesurer "témoin" "$port_temoin" "$n" "$nombre" "$pid_temoin"
  done
  if [[ " ${comptes[*]} " == *" sature "* ]]; then
    mesurer_sature "direct" "$port_serveur" ""
    mesurer_sature "HAProxy" "$port_haproxy" "$pid_haproxy"
    mesurer_sature "relais" "$port_relais" "$pid_relais"
    [ -n "${ZEB_RELAIS_TEMOIN:-}" ] && mesurer_sature "témoin" "$port_temoin" "$pid_temoin"
  fi
done

echo
echo "Médiane de $tours tours :"
echo "| chemin | clients | ordres/s | p50 (µs) | p99 (µs) | CPU intermédiaire (µs/ordre) | CPU client (% fenêtre) |"
echo "|---|---|---|---|---|---|---|"
# The clients column of a row.
clients() { [ "$1" = sature ] && echo "$clients_sature ($processus processus)" || echo "$1"; }

for n in "${comptes[@]}"; do
  for chemin in "${chemins[@]}"; do
    read -r -a m <<<"$(medianes "$chemin" "$n")"
    echo "| $chemin | $(clients "$n") | ${m[0]} | ${m[1]} | ${m[2]} | ${m[3]} | ${m[4]} |"
  done
done

echo
echo "| ratio | clients | ordres/s | p50 | p99 | CPU par ordre |"
echo "|---|---|---|---|---|---|"
for chemin in "${chemins[@]:2}"; do
  for n in "${comptes[@]}"; do
    read -r -a h <<<"$(medianes HAProxy "$n")"
    read -r -a r <<<"$(medianes "$chemin" "$n")"
    awk -v nom="$chemin / HAProxy" -v n="$(clients "$n")" -v o1="${r[0]}" -v o2="${h[0]}" -v a1="${r[1]}" \
        -v a2="${h[1]}" -v b1="${r[2]}" -v b2="${h[2]}" -v c1="${r[3]}" -v c2="${h[3]}" '
      function q(x, y) { return y > 0 ? sprintf("%.2f", x / y) : "—" }
      BEGIN { printf "| %s | %s | %s | %s | %s | %s |\n", nom, n, q(o1, o2), q(a1, a2), q(b1, b2), q(c1, c2) }'
  done
done
