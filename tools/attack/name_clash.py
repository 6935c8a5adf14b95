#!/usr/bin/env python3
"""Name clash: a player sits in the game under a name, and a second player joins from another address under the same
name in other letter case. Prints the name under which the host announces the second one."""

import time

import common


def main():
    parser = common.arguments(__doc__)
    parser.add_argument("--name", default="Ben")
    parser.add_argument("--real", default="127.0.0.20")
    parser.add_argument("--impostor", default="127.0.0.30")
    options = parser.parse_args()
    session = common.session_of(options)

    real = common.SeatedPlayer(options, session, options.name.encode(), options.real)
    if not real.seated:
        raise SystemExit(f"the real player could not join: {real.answer}")
    impostor = common.SeatedPlayer(options, session, options.name.upper().encode(), options.impostor)
    time.sleep(2)
    heard = real.notices()
    print(f"the impostor's join answer: {impostor.answer}")
    print("the real player heard: " + (", ".join(f"{kind} {name!r}" for _, kind, name in heard) or "nothing"))
    clash = [name for _, kind, name in heard if kind == "joined" and name.lower() == options.name.lower()]
    print("names clash" if clash else "names distinct")
    impostor.leave()
    real.leave()


if __name__ == "__main__":
    main()
