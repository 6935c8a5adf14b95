"""What the attack scripts share: finding the host, and a seated player who listens to what the host announces."""

import argparse
import threading
import time

import seat_wire as wire


def arguments(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=17479)
    parser.add_argument("--squad", default="", help="the squad password of honest players, if the host wants one")
    return parser


def session_of(options):
    session = wire.find_session(options.host, options.port)
    if not session:
        raise SystemExit(f"no game answers at {options.host}:{options.port}")
    return session


class SeatedPlayer:
    """A player in the game, who keeps the connection up and notes each join and leave that the host announces."""

    def __init__(self, options, session, name, address):
        self.guest = wire.Guest(options.host, options.port, session, bind=address, name=name,
                                description=wire.join_block(options.squad.encode()))
        self.answer = self.guest.join(password=b"")
        self.seated = self.answer == 1 and self.guest.enter_game()
        self.heard = []
        self.running = self.seated
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self.listen, daemon=True)
        self.thread.start()

    def listen(self):
        while self.running:
            self.guest.poll()
            self.guest.acknowledge()
            with self.lock:
                self.heard += [(time.time(), kind, name) for kind, name in self.guest.notices()]
            time.sleep(0.05)

    def notices(self):
        with self.lock:
            return list(self.heard)

    def leave(self):
        self.running = False
        self.thread.join()
        self.guest.close()


def try_to_join(options, session, address, name, password=None, timeout=5.0):
    """One newcomer's attempt: the answer's code (or the library's refusal) and the seconds it took."""
    start = time.time()
    guest = wire.Guest(options.host, options.port, session, bind=address, name=name,
                       description=wire.join_block(options.squad.encode() if password is None else password))
    answer = guest.join(timeout=timeout)
    took = time.time() - start
    guest.close()
    return answer, took
