#!/usr/bin/env python3
"""Join squatting: one address introduces itself to the host again and again and never asks to join, while newcomers
from other addresses try to join and a seated player counts the joins and leaves that the host announces."""

import threading
import time

import common
import seat_wire as wire


def squat(options, session, stop, counts):
    while not stop.is_set():
        guest = wire.Guest(options.host, options.port, session, bind=options.squatter, name=b"Squatter")
        result = guest.connect(timeout=0.5)
        counts[result] = counts.get(result, 0) + 1
        if result == "Joined":
            guest.introduce()
        guest.close(say_goodbye=False)
        time.sleep(1.0 / options.rate)


def main():
    parser = common.arguments(__doc__)
    parser.add_argument("--squatter", default="127.0.0.66", help="the attacking address (ban it on the host to try A)")
    parser.add_argument("--watcher", default="127.0.0.5")
    parser.add_argument("--tries", type=int, default=20)
    parser.add_argument("--rate", type=float, default=200, help="introductions a second")
    parser.add_argument("--warm-up", type=float, default=5, help="seconds of attack before the first newcomer")
    options = parser.parse_args()
    session = common.session_of(options)

    watcher = common.SeatedPlayer(options, session, b"Watcher", options.watcher)
    if not watcher.seated:
        raise SystemExit(f"the watching player could not join: {watcher.answer}")
    stop = threading.Event()
    counts = {}
    attack = threading.Thread(target=squat, args=(options, session, stop, counts), daemon=True)
    start = time.time()
    attack.start()
    time.sleep(options.warm_up)

    joined = 0
    newcomers = set()
    for attempt in range(options.tries):
        name = f"New{attempt}"
        newcomers.add(name)
        answer, took = common.try_to_join(options, session, f"127.0.1.{10 + attempt}", name.encode())
        ok = answer == 1 and took <= 5.0
        joined += ok
        print(f"newcomer {attempt + 1:2}: {wire.REFUSALS.get(answer, answer)} after {took:.1f} s")
    stop.set()
    attack.join()
    seconds = time.time() - start
    time.sleep(1)
    heard = watcher.notices()
    watcher.leave()

    false_news = [(kind, name) for _, kind, name in heard if name not in newcomers]
    print(f"newcomers joined within 5 s: {joined} of {options.tries} in {seconds:.0f} s")
    print(f"introductions by the squatter: {sum(counts.values())} ({counts})")
    print(f"joins and leaves the seated player heard: {len(heard)}, of them not by a newcomer: {len(false_news)}")
    for kind, name in false_news[:5]:
        print(f"    {kind} {name}")


if __name__ == "__main__":
    main()
