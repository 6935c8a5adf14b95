#!/usr/bin/env python3
"""Squad password guessing: one address joins again and again with a wrong squad password and counts how fast it is
answered. Host a team game with team passwords set to try it."""

import time

import common
import seat_wire as wire


def main():
    parser = common.arguments(__doc__)
    parser.add_argument("--guesser", default="127.0.0.40")
    parser.add_argument("--seconds", type=float, default=20)
    options = parser.parse_args()
    session = common.session_of(options)

    answers = {}
    start = time.time()
    guesses = 0
    while time.time() - start < options.seconds:
        guess = f"guess{guesses}".encode()
        answer, _ = common.try_to_join(options, session, options.guesser, b"Guesser", password=guess, timeout=3.0)
        answers[answer] = answers.get(answer, 0) + 1
        guesses += 1
    seconds = time.time() - start
    wrong = answers.get(-7, 0)
    print(f"attempts: {guesses} in {seconds:.0f} s; answers: "
          + ", ".join(f"{wire.REFUSALS.get(key, key)} {count}" for key, count in answers.items()))
    print(f"wrong passwords judged: {wrong / seconds:.2f} a second")


if __name__ == "__main__":
    main()
