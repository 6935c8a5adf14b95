"""The game's wire format, as far as the attack scripts need it: the network library's datagrams, the packets that
carry the game's messages inside them, and an honest guest that joins a host with them.

Standard library only. Every script in this folder imports it from beside itself."""

import os
import socket
import struct
import time

DEFAULT_PORT = 17479


def arguments(description, source, source_help="the attacker's address"):
    """The options every script takes: the host, its port and the address that the script sends from."""
    import argparse

    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=DEFAULT_PORT)
    parser.add_argument("--source", default=source, help=source_help)
    return parser
GAME_ID = bytes.fromhex("7E2A94C13F5D4B089A6E52C1D7B3E0F9")

# The network library's datagrams: "PLLX", u8 version, u8 kind, u64 token, then the kind's fields.
MAGIC = b"PLLX"
VERSION = 1
QUERY, REPLY, JOIN, JOIN_ANSWER, INTRODUCE, WELCOME, DATA, KEEP_ALIVE, LEAVE = range(9)
QUERY_PADDING = 160
JOIN_RESULTS = ["Joined", "Connecting", "WrongPassword", "Full", "Failed"]

# The game's own join answer.
GAME_ANSWERS = {1: "Accepted", -2: "OlderVersion", -5: "NewerVersion", -6: "Incompatible",
                -7: "WrongSquadPassword", -8: "Banned", -9: "GameClosed"}

# Message types, client to host and host to client.
TO_HOST_JOIN_REQUEST, TO_HOST_MISSION_INFO, TO_HOST_OBJECT_STATE, TO_HOST_READY = 6, 7, 8, 9
TO_HOST_ECHO, TO_HOST_TIME_STAMP = 2, 5
TO_GUEST_ECHO, TO_GUEST_STATUS, TO_GUEST_MISSION_INFO_COMPLETE, TO_GUEST_OBJECT_STATE = 4, 5, 12, 18
TO_GUEST_TRANSFER_COMPLETE, TO_GUEST_JOIN_ANSWER, TO_GUEST_TIME_STAMP_REQUEST = 21, 26, 64

NUMBERED, TWO_BYTE_LENGTH, ONE_BYTE_LENGTH = 0x20, 0x40, 0x80


def text(value):
    data = value.encode("latin-1")
    return struct.pack("<H", len(data)) + data


def datagram(kind, token=0, body=b""):
    return MAGIC + struct.pack("<BBQ", VERSION, kind, token) + body


def query():
    return datagram(QUERY, 0, GAME_ID + bytes(QUERY_PADDING))


def join(session, nonce, password=""):
    return datagram(JOIN, 0, session + struct.pack("<Q", nonce) + text(password))


def introduce(token, name, description):
    return datagram(INTRODUCE, token, text(name) + struct.pack("<H", len(description)) + description)


def data(token, payload):
    return datagram(DATA, token, struct.pack("<H", len(payload)) + payload)


def parse(raw):
    """(kind, token, body), or None for what is not the library's."""
    if len(raw) < 14 or raw[:4] != MAGIC or raw[4] != VERSION:
        return None
    kind, token = struct.unpack_from("<BQ", raw, 5)
    return kind, token, raw[14:]


def parse_reply(body):
    session = body[:16]
    (length,) = struct.unpack_from("<H", body, 16)
    name = body[18:18 + length].decode("latin-1")
    rest = body[18 + length:]
    password, players, most = struct.unpack_from("<BII", rest)
    return {"id": session, "name": name, "password": bool(password), "players": players, "most": most}


def parse_join_answer(body):
    nonce, result, player = struct.unpack_from("<QBI", body)
    return nonce, JOIN_RESULTS[result] if result < len(JOIN_RESULTS) else result, player


def join_block(squad_password="", appearance=0, team=0, character_class=0):
    """The 28 bytes that the host reads as the player's wishes, then an empty text."""
    block = squad_password.encode("latin-1")[:11].ljust(12, b"\0")
    block += struct.pack("<BB4xH", appearance, team, character_class)
    return block.ljust(28, b"\0") + struct.pack("<H", 0)


def join_request():
    protocol = version = compatibility = 1
    return struct.pack("<iii4xi4xIIII", protocol, version, compatibility, compatibility, 0, 0, 0, 0)


def ready():
    return b"\0" + b"\0" + struct.pack("<II", 0, 0)


def message(kind, payload=b"", number=None):
    flags = 0 if not payload else ONE_BYTE_LENGTH if len(payload) <= 255 else TWO_BYTE_LENGTH
    out = bytes([flags | (NUMBERED if number is not None else 0), kind])
    if flags == ONE_BYTE_LENGTH:
        out += bytes([len(payload)])
    elif flags == TWO_BYTE_LENGTH:
        out += struct.pack("<H", len(payload))
    if number is not None:
        out += struct.pack("<H", number)
    return out + payload


def messages(packet):
    """The (type, numbered id or None, payload) of each message after the packet's 8-byte header."""
    at, found = 8, []
    while at + 2 <= len(packet):
        flags, kind = packet[at], packet[at + 1]
        at += 2
        length = 0
        if flags & 0xC0 == ONE_BYTE_LENGTH:
            length, at = packet[at], at + 1
        elif flags & 0xC0 == TWO_BYTE_LENGTH:
            (length,), at = struct.unpack_from("<H", packet, at), at + 2
        number = None
        if flags & NUMBERED:
            (number,), at = struct.unpack_from("<H", packet, at), at + 2
        if at + length > len(packet):
            break
        found.append((kind, number, packet[at:at + length]))
        at += length
    return found


class Connection:
    """One end's packets: numbers them, repeats its numbered messages until acknowledged, passes over repeats."""

    def __init__(self):
        self.sent = 0
        self.received = 0
        self.last_id = 0
        self.pending = []  # [id, type, payload, first packet]
        self.seen = []

    def queue(self, kind, payload=b""):
        self.last_id = self.last_id % 32000 + 1
        self.pending.append([self.last_id, kind, payload, 0])

    def packet(self, once=b""):
        """The next packet: the numbered messages not yet acknowledged, then `once`, messages sent just this time."""
        self.sent += 1
        out = struct.pack("<II", self.sent, self.received)
        for entry in self.pending:
            if entry[3] == 0:
                entry[3] = self.sent
            out += message(entry[1], entry[2], entry[0])
        return out + once

    def take(self, packet):
        """The messages that are new; none when the packet is late, repeated or too short."""
        if len(packet) < 8:
            return []
        number, acknowledged = struct.unpack_from("<II", packet)
        if self.received and number <= self.received:
            return []
        self.received = number
        self.pending = [entry for entry in self.pending if not (entry[3] and entry[3] <= acknowledged)]
        fresh = []
        for kind, ident, payload in messages(packet):
            if ident is not None:
                if ident in self.seen:
                    continue
                self.seen = (self.seen + [ident])[-512:]
            fresh.append((kind, payload))
        return fresh


def open_socket(source, port=0, buffer_bytes=None):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    if buffer_bytes:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, buffer_bytes)
    sock.bind((source, port))
    return sock


def find_session(sock, host, timeout=3.0):
    """The host's session, asked directly."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        sock.sendto(query(), host)
        sock.settimeout(0.2)
        try:
            while True:
                raw, sender = sock.recvfrom(65536)
                parsed = parse(raw)
                if sender == host and parsed and parsed[0] == REPLY:
                    return parse_reply(parsed[2])
        except socket.timeout:
            pass
    return None


def nonce():
    return struct.unpack("<Q", os.urandom(8))[0]


class Guest:
    """A player who joins as the game's own client does, step by step. Each step returns what it came to."""

    def __init__(self, source, host, name="Probe", password="", squad_password="", team=0):
        self.sock = open_socket(source)
        self.host = host
        self.name = name
        self.password = password
        self.description = join_block(squad_password, team=team)
        self.token = 0
        self.connection = Connection()
        self.inbox = []
        self.packets = 0
        self.counts = {}
        self.echoes = set()

    def close(self):
        if self.token:
            for _ in range(3):
                self.sock.sendto(datagram(LEAVE, self.token), self.host)
        self.sock.close()

    def join_session(self, session, limit=10.0):
        """The library's answer: Joined, WrongPassword, Full, Failed, or None when nothing came in time."""
        own = nonce()
        end = time.monotonic() + limit
        last_sent = 0.0
        while time.monotonic() < end:
            if time.monotonic() - last_sent >= 0.2:
                self.sock.sendto(join(session, own, self.password), self.host)
                last_sent = time.monotonic()
            for raw in self._read(0.05):
                parsed = parse(raw)
                if parsed and parsed[0] == JOIN_ANSWER:
                    answer_nonce, result, _ = parse_join_answer(parsed[2])
                    if answer_nonce == own:
                        if result == "Joined":
                            self.token = parsed[1]
                        return result
        return None

    def introduce(self):
        self.sock.sendto(introduce(self.token, self.name, self.description), self.host)

    def send(self, echo=None):
        """One packet with whatever is still unacknowledged. With an echo stamp the host is asked to send the stamp
        back, which shows that this packet reached it."""
        once = message(TO_HOST_ECHO, struct.pack("<IB", echo, 1)) if echo is not None else b""
        self.sock.sendto(data(self.token, self.connection.packet(once)), self.host)

    def pump(self, wait):
        """Reads for that long. True when a packet of the game arrived."""
        arrived = False
        for raw in self._read(wait):
            parsed = parse(raw)
            if not parsed:
                continue
            kind, token, body = parsed
            if kind == DATA and token == self.token:
                (length,) = struct.unpack_from("<H", body)
                self.packets += 1
                arrived = True
                for message_type, payload in self.connection.take(body[2:2 + length]):
                    self.counts[message_type] = self.counts.get(message_type, 0) + 1
                    self.inbox.append((message_type, payload))
                    self._answer(message_type, payload)
            elif kind == LEAVE and token == self.token:
                self.token = 0
        return arrived

    def wait_for(self, message_type, limit, resend=0.1):
        """The first payload of that type, sending as the client does meanwhile."""
        end = time.monotonic() + limit
        while time.monotonic() < end and self.token:
            self.send()
            self.pump(resend)
            for index, (kind, payload) in enumerate(self.inbox):
                if kind == message_type:
                    del self.inbox[index]
                    return payload
        return None

    def join_game(self, limit=10.0):
        """The host's answer to the join request, by name; None when nothing came."""
        self.introduce()
        self.connection.queue(TO_HOST_JOIN_REQUEST, join_request())
        end = time.monotonic() + limit
        while time.monotonic() < end and self.token:
            self.introduce()
            answer = self.wait_for(TO_GUEST_JOIN_ANSWER, 0.2)
            if answer is not None:
                (code,) = struct.unpack_from("<i", answer)
                return GAME_ANSWERS.get(code, code)
        return None

    def enter_world(self, limit=30.0):
        """True once the player stands in the game."""
        self.connection.queue(TO_HOST_MISSION_INFO)
        if self.wait_for(TO_GUEST_MISSION_INFO_COMPLETE, limit) is None:
            return False
        self.connection.queue(TO_HOST_OBJECT_STATE)
        if self.wait_for(TO_GUEST_TRANSFER_COMPLETE, limit, 0.05) is None:
            return False
        self.connection.queue(TO_HOST_READY, ready())
        self.send()
        return True

    def _answer(self, message_type, payload):
        if message_type == TO_GUEST_ECHO and len(payload) >= 4:
            self.echoes.add(struct.unpack_from("<I", payload)[0])
        # The host counts unanswered clock questions and dismisses a player who leaves too many of them.
        elif message_type == TO_GUEST_TIME_STAMP_REQUEST and len(payload) >= 4:
            (stamp,) = struct.unpack_from("<I", payload)
            tick = int(time.monotonic() * 1000) & 0xFFFFFFFF
            self.connection.queue(TO_HOST_TIME_STAMP, struct.pack("<II", stamp, tick))

    def _read(self, wait):
        self.sock.settimeout(wait)
        found = []
        try:
            raw, sender = self.sock.recvfrom(65536)
            if sender == self.host:
                found.append(raw)
            self.sock.setblocking(False)
            while True:
                raw, sender = self.sock.recvfrom(65536)
                if sender == self.host:
                    found.append(raw)
        except (socket.timeout, BlockingIOError):
            pass
        return found
