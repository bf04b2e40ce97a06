#!/usr/bin/env bash
# Starts the CUPS scheduler (cupsd) when it is not running and waits until it answers. Safe to
# call again and from several processes at once; needs no service manager. Starting it needs
# root; when it runs already, anyone may call this.
set -euo pipefail

running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }

running && exit 0
if ! command -v cupsd >/dev/null 2>&1 && [ ! -x /usr/sbin/cupsd ]; then
  echo "start-cups: cupsd is not installed (package cups-daemon)" >&2
  exit 1
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "start-cups: the scheduler is not running, and only root can start it" >&2
  exit 1
fi

mkdir -p /run/lock
exec 9>/run/lock/winkova-start-cups.lock
flock -w 60 9
if ! running; then
  mkdir -p /run/cups /var/spool/cups/tmp /var/cache/cups /var/log/cups
  # cupsd puts itself in the background once it is ready to take requests.
  PATH=/usr/sbin:/usr/bin:/sbin:/bin cupsd
fi
for _ in $(seq 1 100); do
  running && exit 0
  sleep 0.1
done
echo "start-cups: the scheduler did not answer within 10 seconds" >&2
exit 1
