#!/bin/bash
# A share on a LAN, made on this machine for the benchmarks: an sshd on
# 127.0.0.1 reached through the tests' delaying relay, mounted with sshfs.
#
#   bench/delayed-share.sh up DIR [MICROSECONDS]   mounts DIR/mnt (500 each way)
#   bench/delayed-share.sh down DIR                unmounts it, stops both
#
# DIR/srv holds what the share shows. Needs root, sshfs and openssh-server,
# and the relay built (cmake --build build --target valtrin-delay-relay).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
relay=${VALTRIN_DELAY_RELAY:-$here/build/valtrin-delay-relay}
action=${1:?up or down}
dir=$(realpath -m "${2:?a directory for the share}")
delay=${3:-500}

if [ "$action" = down ]; then
  umount "$dir/mnt" 2>/dev/null || umount -l "$dir/mnt" 2>/dev/null || true
  [ -f "$dir/ssh/relay" ] && kill "$(cut -d' ' -f1 "$dir/ssh/relay")" 2>/dev/null || true
  [ -f "$dir/ssh/pid" ] && kill "$(cat "$dir/ssh/pid")" 2>/dev/null || true
  exit 0
fi

mkdir -p "$dir/ssh" "$dir/srv" "$dir/mnt" /run/sshd
ssh=$dir/ssh
port=$((20000 + $$ % 20000))
[ -f "$ssh/host" ] || ssh-keygen -q -t ed25519 -N '' -f "$ssh/host"
[ -f "$ssh/user" ] || ssh-keygen -q -t ed25519 -N '' -f "$ssh/user"
cat > "$ssh/sshd_config" <<CONFIG
Port $port
ListenAddress 127.0.0.1
HostKey $ssh/host
AuthorizedKeysFile $ssh/user.pub
PidFile $ssh/pid
PermitRootLogin yes
PasswordAuthentication no
StrictModes no
UsePAM no
Subsystem sftp internal-sftp
CONFIG
/usr/sbin/sshd -f "$ssh/sshd_config" -E "$ssh/log"
"$relay" "$port" "$delay" "$ssh/relay"
sshfs -o "IdentityFile=$ssh/user,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null" \
  -o "port=$(cut -d' ' -f2 "$ssh/relay")" "root@127.0.0.1:$dir/srv" "$dir/mnt"
echo "mounted $dir/mnt: $delay µs each way"
