#!/usr/bin/env python3
"""Floods a host with requests to join its session, each with a fresh nonce, from one address. With --introduce every
accepted request is followed by the player's introduction, which seats a player who never asks to join the game.
Runs until stopped or for --seconds, and prints once a second how the host answered:

    second 3: sent 1000, Joined 4, Full 0, WrongPassword 0, other 0
"""

import os
import socket
import struct
import time

import korvane_wire as wire


def main():
    parser = wire.arguments(__doc__, "127.0.0.2")
    parser.add_argument("--ports", type=int, default=16, help="how many source ports to spread the requests over")
    parser.add_argument("--rate", type=int, default=1000, help="requests a second")
    parser.add_argument("--seconds", type=float, default=0, help="0 runs until stopped")
    parser.add_argument("--password", default="", help="the game's password")
    parser.add_argument("--introduce", action="store_true", help="introduce each accepted player")
    args = parser.parse_args()

    host = (args.host, args.port)
    sockets = [wire.open_socket(args.source) for _ in range(args.ports)]
    session = wire.find_session(sockets[0], host)
    if not session:
        raise SystemExit("the host does not answer")
    for sock in sockets:
        sock.setblocking(False)
    description = wire.join_block()
    prefix = wire.MAGIC + struct.pack("<BBQ", wire.VERSION, wire.JOIN, 0) + session["id"]
    password = wire.text(args.password)

    start = time.monotonic()
    sent, second, reported = 0, 0, 0
    tally = {}
    while not args.seconds or time.monotonic() - start < args.seconds:
        due = int((time.monotonic() - start) * args.rate)
        while sent < due:
            sock = sockets[sent % len(sockets)]
            try:
                sock.sendto(prefix + os.urandom(8) + password, host)
            except BlockingIOError:
                pass
            sent += 1
        for sock in sockets:
            try:
                while True:
                    raw = sock.recv(65536)
                    parsed = wire.parse(raw)
                    if not parsed or parsed[0] != wire.JOIN_ANSWER:
                        continue
                    _, result, _ = wire.parse_join_answer(parsed[2])
                    tally[result] = tally.get(result, 0) + 1
                    if result == "Joined" and args.introduce:
                        sock.sendto(wire.introduce(parsed[1], "Intruder", description), host)
            except (BlockingIOError, socket.error):
                pass
        if int(time.monotonic() - start) > second:
            second += 1
            others = sum(v for k, v in tally.items() if k not in ("Joined", "Full", "WrongPassword"))
            print(f"second {second}: sent {sent - reported}, Joined {tally.get('Joined', 0)}, Full {tally.get('Full', 0)}, "
                  f"WrongPassword {tally.get('WrongPassword', 0)}, other {others}", flush=True)
            tally, reported = {}, sent
        time.sleep(0.001)


if __name__ == "__main__":
    main()
