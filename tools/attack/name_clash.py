#!/usr/bin/env python3
"""Name clash: a player sits in the game under a name, and a second player joins from another address under the same
name (or, with --capitals, the same in capitals). Prints the name under which the host announces the second one. With
--ban-wait, the host's operator has that many seconds to ban the second player ("ban 2" on the host's console); then
the first leaves and joins again, and the script prints whether it was let in."""

import time

import common
import seat_wire as wire


def main():
    parser = common.arguments(__doc__)
    parser.add_argument("--name", default="Ben")
    parser.add_argument("--real", default="127.0.0.20")
    parser.add_argument("--impostor", default="127.0.0.30")
    parser.add_argument("--capitals", action="store_true")
    parser.add_argument("--ban-wait", type=float, default=0)
    options = parser.parse_args()
    session = common.session_of(options)

    real = common.SeatedPlayer(options, session, options.name.encode(), options.real)
    if not real.seated:
        raise SystemExit(f"the real player could not join: {real.answer}")
    impostor_name = options.name.upper() if options.capitals else options.name
    impostor = common.SeatedPlayer(options, session, impostor_name.encode(), options.impostor)
    time.sleep(2)
    heard = real.notices()
    print(f"the impostor's join answer: {impostor.answer}")
    print("the real player heard: " + (", ".join(f"{kind} {name!r}" for _, kind, name in heard) or "nothing"))
    clash = [name for _, kind, name in heard if kind == "joined" and name.lower() == options.name.lower()]
    print("names clash" if clash else "names distinct")
    if options.ban_wait > 0:
        print("ban the second player on the host now", flush=True)
        time.sleep(options.ban_wait)
        print(f"the second player was sent away: {impostor.guest.left or any(k == 42 for k, _ in impostor.guest.messages)}")
        real.leave()
        time.sleep(1)
        again = common.SeatedPlayer(options, session, options.name.encode(), options.real)
        print(f"the real player joins again: {wire.REFUSALS.get(again.answer, again.answer)}")
        again.leave()
    else:
        real.leave()
    impostor.leave()


if __name__ == "__main__":
    main()
