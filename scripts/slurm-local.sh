#!/usr/bin/env bash
# A one-machine Slurm cluster in a scratch folder, for running sweeps as a job
# array where no cluster is at hand (and for the sweep tests).
#   scripts/slurm-local.sh up DIR     start munged, slurmctld and slurmd with DIR's own
#                                     key, configuration, ports, state and logs; prints
#                                     the line to export (SLURM_CONF=DIR/slurm.conf)
#   scripts/slurm-local.sh down DIR   stop them (by the process ids in DIR) and remove DIR
# Needs root (the daemons run as root, without cgroups) and the packages of
# scripts/install-deps.sh --cluster (parallel, slurm-wlm, munge).
set -euo pipefail

usage() { echo "usage: $0 up|down DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
dir=$2

stop_pidfile() {
  local file=$1
  [ -s "$file" ] || return 0
  local pid
  pid=$(cat "$file")
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
}

down() {
  [ -d "$dir" ] || return 0
  stop_pidfile "$dir/slurmd.pid"
  stop_pidfile "$dir/slurmctld.pid"
  stop_pidfile "$dir/munge/munged.pid"
  rm -rf "$dir"
}

# Two free ports of our own, so that clusters of several checkouts never meet.
free_ports() {
  python3 - <<'PY'
import socket
sockets = [socket.socket() for _ in range(2)]
for s in sockets:
    s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in sockets))
PY
}

wait_for() {
  local what=$1; shift
  for _ in $(seq 300); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  echo "slurm-local.sh: $what did not come up; its log is in $dir" >&2
  return 1
}

up() {
  if [ "$(id -u)" -ne 0 ]; then echo "slurm-local.sh: run it as root" >&2; exit 1; fi
  for program in munged mungekey slurmctld slurmd sbatch sinfo; do
    command -v "$program" >/dev/null || { echo "slurm-local.sh: $program is missing (scripts/install-deps.sh --cluster)" >&2; exit 1; }
  done
  if [ -e "$dir" ]; then echo "slurm-local.sh: $dir exists already" >&2; exit 1; fi
  mkdir -p "$dir/munge" "$dir/state" "$dir/spool"
  dir=$(cd "$dir" && pwd)
  chmod 700 "$dir/munge"
  mungekey --create --keyfile "$dir/munge/munge.key"
  chmod 600 "$dir/munge/munge.key"
  munged --force --key-file "$dir/munge/munge.key" --socket "$dir/munge/munge.socket" \
    --pid-file "$dir/munge/munged.pid" --log-file "$dir/munge/munged.log" --seed-file "$dir/munge/munged.seed"
  wait_for munged test -S "$dir/munge/munge.socket"

  local host cpus ports controller_port node_port
  host=$(hostname -s)
  cpus=$(nproc)
  read -r controller_port node_port < <(free_ports)
  cat > "$dir/slurm.conf" <<CONF
ClusterName=forecastlocal
SlurmctldHost=$host
SlurmUser=root
SlurmdUser=root
SlurmctldPort=$controller_port
SlurmdPort=$node_port
AuthType=auth/munge
AuthInfo=socket=$dir/munge/munge.socket
CredType=cred/munge
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerType=sched/backfill
MpiDefault=none
SwitchType=switch/none
ReturnToService=2
SlurmdTimeout=30
InactiveLimit=0
MinJobAge=300
KillWait=5
NodeName=$host NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=local Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF="$dir/slurm.conf"
  slurmctld -f "$SLURM_CONF"
  wait_for slurmctld scontrol ping
  slurmd -f "$SLURM_CONF" -N "$host"
  wait_for "the node" bash -c "sinfo -h -N -o %T | grep -qx idle"
  echo "export SLURM_CONF=$dir/slurm.conf"
}

case $action in
  up) up ;;
  down) down ;;
  *) usage ;;
esac
