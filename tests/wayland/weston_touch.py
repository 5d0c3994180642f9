"""Real touches on a headless weston: a client of weston's test protocol (its test plugin's
`weston_test` global, whose `send_touch` puts fingers down, moves and lifts them on the compositor's
own test seat), speaking the Wayland wire protocol itself. The opcode of `send_touch` is read from
the plugin's own protocol file, so it follows the weston it was built from."""

import socket
import struct
import time
import xml.etree.ElementTree as ET

DOWN, UP, MOTION = 0, 1, 2  # wl_touch's down, up and motion

DISPLAY = 1  # wl_display is object 1 on every connection
DISPLAY_SYNC, DISPLAY_GET_REGISTRY = 0, 1
DISPLAY_ERROR = 0
REGISTRY_BIND = 0
REGISTRY_GLOBAL = 0
CALLBACK_DONE = 0


class WaylandError(Exception):
    pass


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def _read_string(body, at):
    (length,) = struct.unpack_from("<I", body, at)
    text = body[at + 4:at + 4 + length - 1].decode()
    return text, at + 4 + length + (-length % 4)


class WestonTest:
    def __init__(self, socket_path, protocol_xml, seconds=10):
        interface = ET.parse(protocol_xml).getroot().find("interface[@name='weston_test']")
        self.version = int(interface.get("version"))
        self.send_touch = [r.get("name") for r in interface.findall("request")].index("send_touch")
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(seconds)
        self.sock.connect(socket_path)
        self.buffer = b""
        self.last_id = DISPLAY
        self.registry = self._new_id()
        self.globals = {}
        self._send(DISPLAY, DISPLAY_GET_REGISTRY, struct.pack("<I", self.registry))
        self.roundtrip()
        name = next((n for n, (iface, _) in self.globals.items() if iface == "weston_test"), None)
        if name is None:
            raise WaylandError("the compositor has no weston_test global: is its test plugin loaded?")
        self.test = self._new_id()
        self._send(self.registry, REGISTRY_BIND,
                   struct.pack("<I", name) + _string("weston_test") + struct.pack("<II", self.version, self.test))
        self.roundtrip()

    def touch(self, kind, finger, x, y):
        """One touch event at compositor coordinates, delivered before this returns."""
        now = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
        seconds, nanoseconds = divmod(now, 1_000_000_000)
        self._send(self.test, self.send_touch,
                   struct.pack("<IIIiiiI", seconds >> 32, seconds & 0xFFFFFFFF, nanoseconds, finger,
                               round(x * 256), round(y * 256), kind))
        self.roundtrip()

    def roundtrip(self):
        """Waits until the compositor has handled every request sent so far."""
        callback = self._new_id()
        self._send(DISPLAY, DISPLAY_SYNC, struct.pack("<I", callback))
        while True:
            target, opcode, body = self._receive()
            if target == callback and opcode == CALLBACK_DONE:
                return
            if target == DISPLAY and opcode == DISPLAY_ERROR:
                obj, code = struct.unpack_from("<II", body)
                raise WaylandError(f"protocol error {code} on object {obj}: {_read_string(body, 8)[0]}")
            if target == self.registry and opcode == REGISTRY_GLOBAL:
                (name,) = struct.unpack_from("<I", body)
                iface, at = _read_string(body, 4)
                self.globals[name] = (iface, struct.unpack_from("<I", body, at)[0])

    def close(self):
        self.sock.close()

    def _new_id(self):
        self.last_id += 1
        return self.last_id

    def _send(self, target, opcode, body):
        self.sock.sendall(struct.pack("<II", target, (8 + len(body)) << 16 | opcode) + body)

    def _receive(self):
        while True:
            if len(self.buffer) >= 8:
                target, word = struct.unpack_from("<II", self.buffer)
                size = word >> 16
                if len(self.buffer) >= size:
                    body, self.buffer = self.buffer[8:size], self.buffer[size:]
                    return target, word & 0xFFFF, body
            data = self.sock.recv(4096)
            if not data:
                raise WaylandError("the compositor closed the connection")
            self.buffer += data
