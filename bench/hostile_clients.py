#!/usr/bin/python3
"""Times the demo service against hostile clients, on 127.0.0.1 only, and ends by itself.

Each case starts its own service on a free loopback port with a fresh data folder:

- drip N: N connections send a request one byte a second; how long a login then takes, and how
  long the service takes to stop (SIGTERM to exit) with them still connected;
- burst: a thousand connections opened at once, each sending a login; how many are answered and
  how long the last answer takes;
- record: the service's memory (VmRSS) before and after 20,000 requests with 1 KB queries,
  without and with test hooks, and how many requests the record kept;
- body: the service's peak memory while one client posts a body of 1 GB as fast as it can;
- logout flood: the database size before and after 2,000 logouts with 8 KB user IDs.

Usage: bench/hostile_clients.py [SERVICE] (default: build/tools/demo-service/kanshiro-demo-service)
"""

import os
import selectors
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

HOST = "127.0.0.1"
LOGIN = "/main/LoginChkNew1.php?CID=VQR1000000001&USERID=100001&PWD=1234"
TIMEOUT = 30  # seconds any one wait of this script may take


class Service:
    """A demo service with its own data folder; stopped and removed on leaving the block."""

    def __init__(self, program, *args):
        self.folder = tempfile.TemporaryDirectory()
        self.process = subprocess.Popen(
            [program, "--data", self.folder.name, "--port", "0", "--no-ftp", *args],
            stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline().strip()
        if not line.startswith("ready http://127.0.0.1:"):
            raise RuntimeError("the service did not start: " + line)
        self.port = int(line.rsplit(":", 1)[1].rstrip("/"))

    def __enter__(self):
        return self

    def __exit__(self, *error):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.folder.cleanup()

    def stop_seconds(self):
        """How long a stop takes; None when it takes longer than TIMEOUT."""
        start = time.monotonic()
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            return None
        return time.monotonic() - start

    def rss_kb(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def database_bytes(self):
        base = os.path.join(self.folder.name, "demo.sqlite")
        return sum(os.path.getsize(base + end) for end in ("", "-wal")
                   if os.path.exists(base + end))


def request(port, target):
    """Sends one GET and returns the whole reply (the service closes after it)."""
    with socket.create_connection((HOST, port), timeout=TIMEOUT) as connection:
        connection.sendall(f"GET {target} HTTP/1.1\r\nHost: {HOST}\r\n\r\n".encode())
        reply = b""
        while chunk := connection.recv(65536):
            reply += chunk
    return reply


def timed_login(port):
    """How long a login takes to be answered; None when no answer came within TIMEOUT."""
    start = time.monotonic()
    try:
        reply = request(port, LOGIN)
    except socket.timeout:
        return None
    if not reply.endswith(b"OK"):
        raise RuntimeError("login refused: %r" % reply[-40:])
    return time.monotonic() - start


def seconds(value):
    return f"{value:.3f} s" if value is not None else f"more than {TIMEOUT} s"


def many(port, targets):
    with ThreadPoolExecutor(4) as pool:
        return list(pool.map(lambda target: request(port, target), targets))


def drip(program, count):
    with Service(program) as service:
        clients = [socket.create_connection((HOST, service.port), timeout=TIMEOUT)
                   for _ in range(count)]
        done = threading.Event()

        def send_bytes():
            for client in clients:
                client.send(b"GET /download/ver.bin HTTP/1.1\r\nX-Slow: ")
            while not done.wait(1):
                for client in clients:
                    try:
                        client.send(b"a")
                    except OSError:
                        pass

        sender = threading.Thread(target=send_bytes)
        sender.start()
        try:
            login = timed_login(service.port)
            stop = service.stop_seconds()
        finally:
            done.set()
            sender.join()
            for client in clients:
                client.close()
    print(f"drip {count:4}: login answered in {seconds(login)}, stop took {seconds(stop)}")


def burst(program, count=1000):
    with Service(program) as service:
        selector = selectors.DefaultSelector()
        start = time.monotonic()
        for _ in range(count):
            client = socket.socket()
            client.setblocking(False)
            client.connect_ex((HOST, service.port))
            selector.register(client, selectors.EVENT_WRITE, [b""])
        answered = 0
        last = start
        deadline = start + TIMEOUT
        while selector.get_map() and time.monotonic() < deadline:
            for key, events in selector.select(timeout=1):
                client, reply = key.fileobj, key.data
                if events & selectors.EVENT_WRITE:
                    client.send(f"GET {LOGIN} HTTP/1.1\r\nHost: {HOST}\r\n\r\n".encode())
                    selector.modify(client, selectors.EVENT_READ, reply)
                    continue
                try:
                    chunk = client.recv(65536)
                except ConnectionError:
                    chunk = b""
                reply[0] += chunk
                if not chunk:
                    selector.unregister(client)
                    client.close()
                    if reply[0].endswith(b"OK"):
                        answered += 1
                        last = time.monotonic()
        for key in list(selector.get_map().values()):
            key.fileobj.close()
    print(f"burst {count}: {answered} answered, the last after {last - start:.3f} s")


def record(program, hooks):
    args = ["--test-hooks"] if hooks else []
    with Service(program, *args) as service:
        before = service.rss_kb()
        query = "q" * 1000
        many(service.port, [f"/nowhere?n={i}&q={query}" for i in range(20000)])
        after = service.rss_kb()
        kept = len(request(service.port, "/_test/requests").split(b"\r\n\r\n", 1)[1]
                   .splitlines()) if hooks else 0
    name = "with hooks" if hooks else "no hooks  "
    print(f"record {name}: VmRSS {before / 1024:.1f} MB -> {after / 1024:.1f} MB after 20,000 "
          f"requests of 1 KB; {kept} kept")


def body(program, size=1 << 30):
    with Service(program) as service:
        before = service.rss_kb()
        peak = before
        sent = 0
        block = b"a" * (1 << 20)
        with socket.create_connection((HOST, service.port), timeout=TIMEOUT) as client:
            client.sendall(f"POST /main/LoginChkNew1.php HTTP/1.1\r\nHost: {HOST}\r\n"
                           f"Content-Length: {size}\r\n\r\n".encode())
            try:
                while sent < size:
                    client.sendall(block)
                    sent += len(block)
                    peak = max(peak, service.rss_kb())
            except OSError:
                pass
    print(f"body: {sent >> 20} MB sent, VmRSS {before / 1024:.1f} MB -> peak {peak / 1024:.1f} MB")


def logout_flood(program):
    with Service(program) as service:
        before = service.database_bytes()
        user = "u" * 8000  # with the rest of the request line just under the line limit
        replies = many(service.port, [f"/main/LogOut.php?CID=VQR1000000001&USERID={user}{i}"
                                      for i in range(2000)])
        after = service.database_bytes()
    refused = sum(1 for reply in replies if b"\r\n\r\nNO" in reply)
    print(f"logout flood: database {before / 1024:.0f} KB -> {after / 1024:.0f} KB after 2,000 "
          f"logouts of 8 KB; {refused} refused")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, "build", "tools", "demo-service", "kanshiro-demo-service")
    drip(program, 8)
    drip(program, 200)
    burst(program)
    record(program, hooks=False)
    record(program, hooks=True)
    body(program)
    logout_flood(program)


if __name__ == "__main__":
    main()
