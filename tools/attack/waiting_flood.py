#!/usr/bin/env python3
"""Joins the session from one address, introduces its player and never asks to join the game, then streams game
data under its own token, which the network library hears at full rate; when the host lets the peer go, it joins
again. Prints once a second how many datagrams went out:

    second 3: sent 35000, joins so far 1
"""

import os
import time

import korvane_wire as wire


def main():
    parser = wire.arguments(__doc__, "127.0.0.2")
    parser.add_argument("--rate", type=int, default=35000, help="datagrams a second")
    parser.add_argument("--stay", type=float, default=8.0, help="seconds to stream before joining again")
    parser.add_argument("--seconds", type=float, default=0, help="0 runs until stopped")
    parser.add_argument("--password", default="", help="the game's password")
    args = parser.parse_args()

    host = (args.host, args.port)
    start = time.monotonic()
    sent = joins = second = reported = 0

    def running():
        return not args.seconds or time.monotonic() - start < args.seconds

    while running():
        guest = wire.Guest(args.source, host, "Streamer", args.password)
        session = wire.find_session(guest.sock, host)
        if not session or guest.join_session(session["id"], 2.0) != "Joined":
            guest.sock.close()
            time.sleep(0.2)
            continue
        joins += 1
        guest.introduce()
        prepared = [wire.data(guest.token, os.urandom(24)) for _ in range(256)]
        guest.sock.setblocking(False)
        began, base = time.monotonic(), sent
        while running() and time.monotonic() - began < args.stay:
            due = int((time.monotonic() - began) * args.rate)
            while sent - base < due:
                try:
                    guest.sock.sendto(prepared[sent % len(prepared)], host)
                except (BlockingIOError, ConnectionRefusedError):
                    pass
                sent += 1
            try:
                while guest.sock.recv(65536):
                    pass
            except (BlockingIOError, ConnectionRefusedError):
                pass
            if int(time.monotonic() - start) > second:
                second += 1
                print(f"second {second}: sent {sent - reported}, joins so far {joins}", flush=True)
                reported = sent
            time.sleep(0.0005)
        guest.sock.close()


if __name__ == "__main__":
    main()
