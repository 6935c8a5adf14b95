#!/usr/bin/env python3
"""Sends a steady stream of datagrams to a host from one address, as fast as asked, and prints once a second how many
went out. What the datagrams hold is chosen with --kind:

    garbage   random bytes of random length, which the network library does not take for its own
    query     searches for sessions, each of which the host would answer
    data      game data under a made-up token, as if from a player that does not exist
    join      requests to join the session, each with a fresh nonce
"""

import os
import random
import struct
import time

import korvane_wire as wire


def make_kinds(session, size):
    def garbage():
        return os.urandom(random.randint(1, size))

    def query():
        return wire.query()

    def data():
        return wire.data(struct.unpack("<Q", os.urandom(8))[0], os.urandom(24))

    def join():
        return wire.join(session, wire.nonce()) if session else garbage()

    return {"garbage": garbage, "query": query, "data": data, "join": join}


def main():
    parser = wire.arguments(__doc__, "127.0.0.2")
    parser.add_argument("--rate", type=int, default=35000, help="datagrams a second")
    parser.add_argument("--kind", default="garbage", choices=["garbage", "query", "data", "join"])
    parser.add_argument("--size", type=int, default=64, help="the longest garbage datagram, in bytes")
    parser.add_argument("--seconds", type=float, default=0, help="0 runs until stopped")
    args = parser.parse_args()

    host = (args.host, args.port)
    sock = wire.open_socket(args.source, buffer_bytes=1 << 20)
    session = wire.find_session(sock, host) if args.kind == "join" else None
    # A few hundred different datagrams, made in advance, so that making them costs nothing while sending.
    make = make_kinds(session["id"] if session else None, args.size)[args.kind]
    prepared = [make() for _ in range(512)]
    sock.setblocking(False)

    start = time.monotonic()
    sent = refused = second = reported = 0
    while not args.seconds or time.monotonic() - start < args.seconds:
        due = int((time.monotonic() - start) * args.rate)
        while sent < due:
            try:
                sock.sendto(prepared[sent % len(prepared)], host)
            except (BlockingIOError, ConnectionRefusedError):
                refused += 1
            sent += 1
        try:
            while sock.recv(65536):
                pass
        except (BlockingIOError, ConnectionRefusedError):
            pass
        if int(time.monotonic() - start) > second:
            second += 1
            print(f"second {second}: sent {sent - reported}, not taken by the system {refused}", flush=True)
            reported, refused = sent, 0
        time.sleep(0.0005)


if __name__ == "__main__":
    main()
