# Sourced by the load scripts: starts zebserveur and the relay as its service starts it
# (main server address and port, the account SPR's password in its printable form), and stops
# them at exit. Needs $build and $dossier; fails loudly when a program does not come up.
# ZEB_RELAIS_EXE runs another relay program (an earlier build, to compare) with the same peers.
utilisateurs=tools/zebserveur/utilisateurs-exemple.txt
pids=()
arreter() {
  local code=$? p
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  # The logs of a failed run stay for a look.
  if [ "$code" -eq 0 ]; then rm -rf "$dossier"; else echo "logs kept in $dossier" >&2; fi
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

# Returns once 127.0.0.1:$1 accepts a connection; when process $2 dies first or $3 tries of
# 0.1 s pass, says $5, shows the log $4 and ends the run.
attendre_ecoute() {
  local i
  for i in $(seq 1 "$3"); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    kill -0 "$2" 2>/dev/null || break
    sleep 0.1
  done
  echo "$5 (log: $4)" >&2
  cat "$4" >&2
  exit 1
}

serveur() { # $1 log name, $2 variable that receives the TCP port, then extra options
  "$build/tools/zebserveur/zebserveur" --utilisateurs "$utilisateurs" --adresse 127.0.0.1 \
    --port-tcp 0 --silencieux "${@:3}" >"$dossier/$1.log" 2>&1 </dev/null &
  pids+=($!)
  local port
  port=$(attendre_port "$dossier/$1.log" 'port [0-9]+' "$!") || { echo "zebserveur did not start" >&2; exit 1; }
  printf -v "$2" '%s' "$port"
}

# A free port from a random start, so that two benches started together rarely ask for the
# same one; below the system's range for outgoing connections (32768 and up by default),
# whose ports a listening check cannot see.
port_libre() {
  local p=$((20000 + RANDOM % 10000))
  while (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; do p=$((p + 1)); done
  echo "$p"
}

# The relay against the main server on port $1, listening on port $2 for outside clients;
# returns once it accepts connections. Sets pid_relais. $3, when given, names its folder and
# log (default relais), and $4 the program (default $ZEB_RELAIS_EXE, else the build's), so that
# two relays can run side by side.
relais() {
  local nom=${3:-relais} programme=${4:-${ZEB_RELAIS_EXE:-$build/app/zebrelais}}
  local form="" pw="relais" i c
  for ((i = 0; i < ${#pw}; i++)); do
    c=$(printf '%d' "'${pw:i:1}")
    form+=$(printf '%02X' $(( c ^ ((0xA5 + 7 * i) & 0xFF) )))
  done
  mkdir -p "$dossier/$nom"
  # Every bench client comes from 127.0.0.1, where real ones come from many addresses: with
  # sans_blacklistage=1 the relay does not suspend that one address for its connection rate.
  local securite=""
  [ "${sans_blacklistage:-0}" = 1 ] &&
    securite='<PARAMETRESSECURITECLIENTSERVEUR><MODEPASDEBLACKLISTAGE>true</MODEPASDEBLACKLISTAGE></PARAMETRESSECURITECLIENTSERVEUR>'
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<ROOT><ParametresConnexionServeur><ActivationUDP>false</ActivationUDP><PortTCP>%s</PortTCP></ParametresConnexionServeur>%s</ROOT>\n' \
    "$2" "$securite" >"$dossier/$nom/zebrelais.xcfg"
  ZEB_DOSSIER_PARAMETRES="$dossier/$nom" XDG_DATA_HOME="$dossier/$nom" QT_QPA_PLATFORM=offscreen \
    ZEB_REGISTRE_MACHINE="$dossier/$nom/machine.reg" ZEB_REGISTRE_UTILISATEUR="$dossier/$nom/utilisateur.reg" \
    "$programme" 127.0.0.1 "$1" "$form" -svc >"$dossier/$nom.log" 2>&1 </dev/null &
  pid_relais=$!
  pids+=($pid_relais)
  attendre_ecoute "$2" "$pid_relais" 300 "$dossier/$nom.log" "the relay did not come into service"
}

# Resident memory of process $1, in KiB.
rss() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

# CPU time (user + system) process $1 has used so far, in clock ticks.
ticks_cpu() {
  local s
  s=$(cat "/proc/$1/stat")
  s=${s##*) }
  set -- $s
  echo $(( ${12} + ${13} ))
}

# HAProxy for the reference path: installed from the distribution when missing (the bench
# only, never the tests).
installer_haproxy() {
  command -v haproxy >/dev/null 2>&1 && return 0
  echo "installing haproxy (reference path of the bench)..." >&2
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo -n"
  if ! { $sudo apt-get install -y -qq haproxy >/dev/null 2>&1 ||
         { $sudo apt-get update -qq >/dev/null 2>&1 && $sudo apt-get install -y -qq haproxy >/dev/null 2>&1; }; }; then
    echo "cannot install haproxy with apt-get" >&2
    exit 1
  fi
  command -v haproxy >/dev/null 2>&1 || { echo "haproxy is still missing after apt-get" >&2; exit 1; }
}

# HAProxy in TCP mode on one thread (as the relay), listening on port $2 and passing every
# connection to 127.0.0.1:$1. Sets pid_haproxy.
haproxy_tcp() {
  cat >"$dossier/haproxy.cfg" <<CFG
global
  maxconn 8000
  nbthread 1
defaults
  mode tcp
  timeout connect 5s
  timeout client 10m
  timeout server 10m
frontend entree
  bind 127.0.0.1:$2
  default_backend serveur
backend serveur
  server principal 127.0.0.1:$1
CFG
  haproxy -db -f "$dossier/haproxy.cfg" >"$dossier/haproxy.log" 2>&1 </dev/null &
  pid_haproxy=$!
  pids+=($pid_haproxy)
  attendre_ecoute "$2" "$pid_haproxy" 100 "$dossier/haproxy.log" "haproxy did not start"
}
