#!/usr/bin/python3
# A DNS-SD responder for the network discovery tests: advertises raw-printing services
# (_pdl-datastream._tcp.local) on the loopback interface with python3-zeroconf, prints "ready"
# once they are registered and runs until its standard input is closed.
#
#   mdns_responder.py NAME PORT [NAME PORT ...]
import socket
import sys

from zeroconf import IPVersion, ServiceInfo, Zeroconf

SERVICE = "_pdl-datastream._tcp.local."


def main(argv):
    pairs = list(zip(argv[0::2], argv[1::2]))
    zc = Zeroconf(interfaces=["127.0.0.1"], ip_version=IPVersion.V4Only)
    infos = []
    for index, (name, port) in enumerate(pairs):
        info = ServiceInfo(
            SERVICE,
            f"{name}.{SERVICE}",
            addresses=[socket.inet_aton("127.0.0.1")],
            port=int(port),
            properties={"note": "test"},
            server=f"printer{index}.local.",
        )
        zc.register_service(info, allow_name_change=False)
        infos.append(info)
    print("ready", flush=True)
    sys.stdin.read()
    for info in infos:
        zc.unregister_service(info)
    zc.close()


if __name__ == "__main__":
    main(sys.argv[1:])
