#!/usr/bin/env python3
"""Honest newcomers, one after another: each searches for the host, joins the session, asks to join the game, and
leaves again. Prints each try's answers and how long the join took, then a summary line:

    joined within 5 s: 20 of 20; answered Full: 0
"""

import argparse
import time

import korvane_wire as wire


def try_once(args):
    start = time.monotonic()
    guest = wire.Guest(args.source, (args.host, args.port), args.name, args.password, args.squad_password)
    try:
        session = wire.find_session(guest.sock, guest.host)
        if not session:
            return "no answer to the search", None, time.monotonic() - start
        joined = guest.join_session(session["id"], args.limit)
        if joined != "Joined":
            return joined or "no join answer", None, time.monotonic() - start
        answer = guest.join_game(max(args.limit - (time.monotonic() - start), 0.5))
        return joined, answer, time.monotonic() - start
    finally:
        guest.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=wire.DEFAULT_PORT)
    parser.add_argument("--source", default="127.0.0.3", help="the newcomers' own address")
    parser.add_argument("--tries", type=int, default=20)
    parser.add_argument("--limit", type=float, default=5.0, help="seconds that a join may take")
    parser.add_argument("--pause", type=float, default=1.0, help="seconds between tries")
    parser.add_argument("--name", default="Newcomer")
    parser.add_argument("--password", default="", help="the game's password")
    parser.add_argument("--squad-password", default="", help="a team's password")
    args = parser.parse_args()

    joined = full = 0
    for attempt in range(1, args.tries + 1):
        session_answer, game_answer, seconds = try_once(args)
        ok = game_answer == "Accepted" and seconds <= args.limit
        joined += ok
        full += session_answer == "Full"
        print(f"try {attempt:2}: session {session_answer}, game {game_answer}, {seconds:.2f} s", flush=True)
        time.sleep(args.pause)
    print(f"joined within {args.limit:g} s: {joined} of {args.tries}; answered Full: {full}")


if __name__ == "__main__":
    main()
