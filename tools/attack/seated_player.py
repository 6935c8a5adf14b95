#!/usr/bin/env python3
"""A player who joins, takes a seat in the world and stands still, and measures both ways of its update rate: the
status updates that the host sends to every seated player each time it serves them, and how many of the player's
own packets reach the host (each asks for an echo). Ends with the means over the run:

    updates a second from the host: 10.4; from the player that reached the host: 10.4 of 10.4 (100 %)
"""

import time

import korvane_wire as wire


def main():
    parser = wire.arguments(__doc__, "127.0.0.4", "the player's own address")
    parser.add_argument("--seconds", type=int, default=30, help="how long to count, once seated")
    parser.add_argument("--settle", type=float, default=3.0, help="seconds in the world before counting")
    parser.add_argument("--name", default="Sitter")
    parser.add_argument("--password", default="", help="the game's password")
    parser.add_argument("--squad-password", default="", help="a team's password")
    parser.add_argument("--team", type=int, default=0)
    args = parser.parse_args()

    guest = wire.Guest(args.source, (args.host, args.port), args.name, args.password, args.squad_password, args.team)
    try:
        session = wire.find_session(guest.sock, guest.host)
        if not session:
            raise SystemExit("the host does not answer")
        joined = guest.join_session(session["id"])
        if joined != "Joined":
            raise SystemExit(f"the session answered {joined}")
        answer = guest.join_game()
        if answer != "Accepted":
            raise SystemExit(f"the game answered {answer}")
        if not guest.enter_world():
            raise SystemExit("the world never came")
        print("seated", flush=True)

        # Like the game's client on a local network, it sends a packet every sixth frame of 62.5 a second, and
        # each asks the host for an echo: the echoes that come back are the player's updates that reached the host.
        period = 6 / 62.5
        stamp = 0
        next_send = time.monotonic()

        def play_until(end):
            nonlocal stamp, next_send
            while time.monotonic() < end and guest.token:
                if time.monotonic() >= next_send:
                    stamp += 1
                    guest.send(echo=stamp)
                    next_send += period
                guest.pump(max(min(next_send, end) - time.monotonic(), 0.0))

        play_until(time.monotonic() + args.settle)
        sent, updates = [], []
        measured = stamp + 1
        for second in range(args.seconds):
            guest.counts.clear()
            first = stamp + 1
            play_until(time.monotonic() + 1.0)
            # Echoes of this second's packets may come back in the next; they are counted for the second that sent.
            sent.append(stamp - first + 1)
            updates.append(guest.counts.get(wire.TO_GUEST_STATUS, 0))
            print(f"second {second + 1}: updates from the host {updates[-1]}, sent {sent[-1]}", flush=True)
            if not guest.token:
                raise SystemExit("the host let the player go")
        last = stamp
        play_until(time.monotonic() + 1.0)
        reached = len([s for s in guest.echoes if measured <= s <= last])
        total = sum(sent)
        print(f"updates a second from the host: {sum(updates) / len(updates):.1f}; "
              f"from the player that reached the host: {reached / args.seconds:.1f} of {total / args.seconds:.1f}"
              f" ({100 * reached / total:.0f} %)")
    finally:
        guest.close()


if __name__ == "__main__":
    main()
