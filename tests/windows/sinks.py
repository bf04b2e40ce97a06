"""What the ports of the drop-in test write to: a loopback TCP sink and a pseudo-terminal.

  sinks.py tcp READY PREFIX   listens on 127.0.0.1 (a free port, written to READY); the bytes
                              of the n-th connection go to PREFIX.n once it has closed
  sinks.py pty READY OUT      opens a pseudo-terminal in raw mode (its name written to READY)
                              and copies everything written to it into OUT

Both run until they are terminated.
"""

import os
import select
import signal
import socket
import sys
import termios
import threading
import tty


def write_ready(path, text):
    with open(path + ".part", "w") as f:
        f.write(text)
    os.rename(path + ".part", path)


def tcp(ready, prefix):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    write_ready(ready, str(server.getsockname()[1]))
    count = 0

    def take(conn, number):
        chunks = []
        while True:
            data = conn.recv(65536)
            if not data:
                break
            chunks.append(data)
        conn.close()
        with open("%s.%d.part" % (prefix, number), "wb") as f:
            f.write(b"".join(chunks))
        os.rename("%s.%d.part" % (prefix, number), "%s.%d" % (prefix, number))

    while True:
        conn, _ = server.accept()
        count += 1
        threading.Thread(target=take, args=(conn, count), daemon=True).start()


def pty(ready, out):
    master, slave = os.openpty()
    tty.setraw(slave)
    attrs = termios.tcgetattr(slave)
    attrs[1] &= ~termios.OPOST
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    write_ready(ready, os.ttyname(slave))
    with open(out, "wb", buffering=0) as f:
        while True:
            readable, _, _ = select.select([master], [], [], 1.0)
            if readable:
                try:
                    f.write(os.read(master, 65536))
                except OSError:
                    pass


def main():
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    kind, ready, target = sys.argv[1:4]
    if kind == "tcp":
        tcp(ready, target)
    else:
        pty(ready, target)


if __name__ == "__main__":
    main()
