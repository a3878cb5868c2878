#!/usr/bin/env python3
"""Moves the pointer of a VNC server (wayvnc) through the RFB protocol.

usage: rfb_pointer.py HOST PORT X,Y[,MS[,BUTTONS]] ...
Each X,Y is an absolute position in the output's pixels; MS (default 0) a pause after it,
in milliseconds; BUTTONS (default 0) the buttons held there (1: the left one).
"""
import socket
import struct
import sys
import time


def read_exactly(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            raise SystemExit("rfb_pointer: the server closed the connection")
        data += chunk
    return data


def main():
    host, port = sys.argv[1], int(sys.argv[2])
    sock = socket.create_connection((host, port), timeout=10)
    version = read_exactly(sock, 12)
    if not version.startswith(b"RFB 003."):
        raise SystemExit("rfb_pointer: not an RFB server: %r" % version)
    sock.sendall(b"RFB 003.008\n")
    count = read_exactly(sock, 1)[0]
    if count == 0:
        raise SystemExit("rfb_pointer: the server refused the connection")
    types = read_exactly(sock, count)
    if 1 not in types:
        raise SystemExit("rfb_pointer: the server wants authentication: %r" % list(types))
    sock.sendall(b"\x01")
    if struct.unpack(">I", read_exactly(sock, 4))[0] != 0:
        raise SystemExit("rfb_pointer: security handshake failed")
    sock.sendall(b"\x01")  # shared
    width, height = struct.unpack(">HH", read_exactly(sock, 4))
    read_exactly(sock, 16)  # pixel format
    name_length = struct.unpack(">I", read_exactly(sock, 4))[0]
    read_exactly(sock, name_length)
    for step in sys.argv[3:]:
        parts = [int(v) for v in step.split(",")]
        x, y = min(max(parts[0], 0), width - 1), min(max(parts[1], 0), height - 1)
        buttons = parts[3] if len(parts) > 3 else 0
        sock.sendall(struct.pack(">BBHH", 5, buttons, x, y))
        if len(parts) > 2:
            time.sleep(parts[2] / 1000.0)
    # Let the server take the last event before the connection goes.
    time.sleep(0.2)
    sock.close()


if __name__ == "__main__":
    main()
