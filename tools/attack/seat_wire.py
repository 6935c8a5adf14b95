"""The game's wire format, as much of it as the attack scripts need: the network library's datagrams, the packets
that carry the game's messages inside them, and a guest that joins a host."""

import os
import socket
import struct
import time

GAME_ID = bytes([0x7E, 0x2A, 0x94, 0xC1, 0x3F, 0x5D, 0x4B, 0x08, 0x9A, 0x6E, 0x52, 0xC1, 0xD7, 0xB3, 0xE0, 0xF9])
MAGIC = b"PLLX"
QUERY, REPLY, JOIN, JOIN_ANSWER, INTRODUCE, WELCOME, DATA, KEEP_ALIVE, LEAVE = range(9)
LIBRARY_RESULTS = ["Joined", "Connecting", "WrongPassword", "Full", "Failed"]

# Game messages.
TO_SERVER_JOIN_REQUEST, TO_SERVER_MISSION_REQUEST, TO_SERVER_OBJECT_REQUEST, TO_SERVER_READY = 6, 7, 8, 9
TO_CLIENT_JOIN_ANSWER, TO_CLIENT_PLAYER_NOTICE = 26, 47
NUMBERED, TWO_BYTE_LENGTH, ONE_BYTE_LENGTH = 0x20, 0x40, 0x80

REFUSALS = {1: "accepted", -2: "older version", -5: "newer version", -6: "incompatible",
            -7: "wrong squad password", -8: "banned", -9: "closed"}


def datagram(kind, token=0, body=b""):
    return MAGIC + struct.pack("<BBQ", 1, kind, token) + body


def text16(data):
    return struct.pack("<H", len(data)) + data


def parse_datagram(data):
    if len(data) < 14 or data[:4] != MAGIC:
        return None
    _, kind, token = struct.unpack_from("<BBQ", data, 4)
    return kind, token, data[14:]


def join_block(password=b"", appearance=0, team=0, character_class=5):
    block = password[:11].ljust(12, b"\0") + struct.pack("<BB4xH8x", appearance, team, character_class)
    return block + struct.pack("<H", 0)


def join_request(protocol=1, version=1):
    return struct.pack("<iiiIiIIIII", protocol, version, 1, 0, 1, 0, 0, 0, 0, 0)


def pack_message(kind, payload=b"", number=None):
    flags = 0
    length = b""
    if payload:
        flags, length = (ONE_BYTE_LENGTH, bytes([len(payload)])) if len(payload) < 256 else (
            TWO_BYTE_LENGTH, struct.pack("<H", len(payload)))
    numbered = b""
    if number is not None:
        flags |= NUMBERED
        numbered = struct.pack("<H", number)
    return bytes([flags, kind]) + length + numbered + payload


def unpack_messages(packet):
    """The messages of one game packet: (number, acknowledged, [(type, payload)])."""
    if len(packet) < 8:
        return None
    number, acknowledged = struct.unpack_from("<II", packet)
    messages, at = [], 8
    while at + 2 <= len(packet):
        flags, kind = packet[at], packet[at + 1]
        at += 2
        length = 0
        if flags & ONE_BYTE_LENGTH:
            length, at = packet[at], at + 1
        elif flags & TWO_BYTE_LENGTH:
            length, at = struct.unpack_from("<H", packet, at)[0], at + 2
        if flags & NUMBERED:
            at += 2
        messages.append((kind, packet[at:at + length]))
        at += length
    return number, acknowledged, messages


def find_session(host, port, timeout=3.0, bind="127.0.0.1"):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((bind, 0))
    sock.settimeout(0.2)
    end = time.time() + timeout
    try:
        while time.time() < end:
            sock.sendto(datagram(QUERY, 0, GAME_ID + bytes(160)), (host, port))
            try:
                data, _ = sock.recvfrom(65536)
            except socket.timeout:
                continue
            parsed = parse_datagram(data)
            if parsed and parsed[0] == REPLY:
                return parsed[2][:16]
    finally:
        sock.close()
    return None


class Guest:
    """One peer of the host, from one local address. It does as much of a join as it is told to."""

    def __init__(self, host, port, session, bind="127.0.0.1", name=b"Guest", description=None):
        self.host, self.port, self.session = host, port, session
        self.name = name
        self.description = description if description is not None else join_block()
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind((bind, 0))
        self.sock.setblocking(False)
        self.token = 0
        self.player = 0
        self.sent = 0
        self.received = 0
        self.message_id = 0
        self.messages = []  # (type, payload) as they arrive
        self.welcomed = False
        self.left = False

    def close(self, say_goodbye=True):
        if say_goodbye and self.token:
            for _ in range(3):
                self.raw(datagram(LEAVE, self.token))
        self.sock.close()

    def raw(self, data):
        try:
            self.sock.sendto(data, (self.host, self.port))
        except OSError:
            pass

    def poll(self):
        while True:
            try:
                data, _ = self.sock.recvfrom(65536)
            except (BlockingIOError, OSError):
                return
            parsed = parse_datagram(data)
            if not parsed:
                continue
            kind, token, body = parsed
            if kind == JOIN_ANSWER:
                self.last_join_answer = body
                self.answer_token = token
            elif kind == WELCOME:
                self.welcomed = True
            elif kind == LEAVE:
                self.left = True
            elif kind == DATA and len(body) >= 2:
                packet = body[2:2 + struct.unpack_from("<H", body)[0]]
                unpacked = unpack_messages(packet)
                if unpacked and unpacked[0] > self.received:
                    self.received = unpacked[0]
                    self.messages.extend(unpacked[2])

    def connect(self, password=b"", timeout=2.0):
        """The library's join. Returns its result's name."""
        nonce = int.from_bytes(os.urandom(8), "little")
        self.last_join_answer = None
        end = time.time() + timeout
        while time.time() < end:
            self.raw(datagram(JOIN, 0, self.session + struct.pack("<Q", nonce) + text16(password)))
            stop = time.time() + 0.2
            while time.time() < stop:
                self.poll()
                answer = self.last_join_answer
                if answer and len(answer) >= 13 and struct.unpack_from("<Q", answer)[0] == nonce:
                    result = answer[8]
                    if result == 0:
                        self.player = struct.unpack_from("<I", answer, 9)[0]
                        self.token = self.answer_token
                    return LIBRARY_RESULTS[result] if result < len(LIBRARY_RESULTS) else "?"
                time.sleep(0.002)
        return "no answer"

    def introduce(self):
        self.raw(datagram(INTRODUCE, self.token, text16(self.name) + text16(self.description)))

    def send_messages(self, messages):
        self.sent += 1
        packet = struct.pack("<II", self.sent, self.received) + b"".join(messages)
        self.raw(datagram(DATA, self.token, text16(packet)))

    def send_reliable(self, kind, payload=b""):
        self.message_id += 1
        self.send_messages([pack_message(kind, payload, self.message_id)])

    def acknowledge(self):
        self.send_messages([])

    def wait_for(self, kind, timeout, resend=None):
        end = time.time() + timeout
        last = time.time()
        while time.time() < end:
            self.poll()
            for index, (each, payload) in enumerate(self.messages):
                if each == kind:
                    del self.messages[index]
                    return payload
            if resend and time.time() - last > 1.0:
                resend()
                last = time.time()
            time.sleep(0.005)
        return None

    def ask_to_join(self, timeout=5.0, request=None):
        """The game's join request; returns the answer's code, or None."""
        request = request or join_request()
        self.send_reliable(TO_SERVER_JOIN_REQUEST, request)
        payload = self.wait_for(TO_CLIENT_JOIN_ANSWER, timeout,
                                resend=lambda: self.send_messages(
                                    [pack_message(TO_SERVER_JOIN_REQUEST, request, self.message_id)]))
        return struct.unpack_from("<i", payload)[0] if payload and len(payload) >= 4 else None

    def join(self, password=b"", timeout=5.0):
        """All of a join up to the answer. Returns the answer's code, or the library's refusal."""
        result = self.connect(password, timeout=min(timeout, 2.0))
        if result != "Joined":
            return result
        self.introduce()
        return self.ask_to_join(timeout)

    def enter_game(self, timeout=20.0):
        """After an accepted join: load the world and enter the game, as a client does."""
        self.send_reliable(TO_SERVER_MISSION_REQUEST)
        end = time.time() + timeout
        while time.time() < end:
            self.poll()
            self.acknowledge()
            if any(kind == 12 for kind, _ in self.messages):
                break
            time.sleep(0.02)
        self.send_reliable(TO_SERVER_OBJECT_REQUEST)
        while time.time() < end:
            self.poll()
            self.acknowledge()
            if any(kind == 21 for kind, _ in self.messages):
                break
            time.sleep(0.02)
        self.send_reliable(TO_SERVER_READY, b"None\0" + b"\0" + struct.pack("<II", 0, 0))
        self.messages.clear()
        return time.time() < end

    def notices(self):
        """The joins and leaves heard so far, as (kind, name), and forgets them."""
        heard = []
        kept = []
        for kind, payload in self.messages:
            if kind == TO_CLIENT_PLAYER_NOTICE and len(payload) >= 2:
                name = payload[1:].split(b"\0")[0].decode("latin-1")
                heard.append(("joined" if payload[0] == 1 else "left", name))
            elif kind != TO_CLIENT_PLAYER_NOTICE and len(kept) < 1000:
                kept.append((kind, payload))
        self.messages = kept
        return heard
