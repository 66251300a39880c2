"""The update server as a board meets it: dnsmasq answers for the update hosts and nginx serves the files, both on
the loopback of a network namespace of their own. The machine joins that namespace, where QEMU's user network reaches
the loopback as 10.0.2.2; nothing leaves it."""

import gzip
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

HOSTS = ("factory.ovani.test", "update.ovani.test", "index.ovani.test")
SERVER_ADDRESS = "10.0.2.2"  # the namespace's loopback, as QEMU's guests see it

# With compression, nginx answers a client that accepts it with the ".gz" that `put` writes beside each file, with its
# length, and compresses any other answer on the fly.
COMPRESSION = "gzip on; gzip_static on; gzip_types *; gzip_min_length 1;"

FAULTY_PORT = 8080
# With a fault, the archives come from faulty_web.py, byte by byte as it sends them.
FAULTY_ARCHIVES = f"location /fw/ {{ proxy_pass http://127.0.0.1:{FAULTY_PORT}; proxy_buffering off; }}"

NGINX_CONFIGURATION = """
daemon off;
master_process off;
pid {root}/nginx.pid;
error_log {root}/error.log;
events {{ worker_connections 64; }}
http {{
    access_log {root}/access.log;
    client_body_temp_path {root}/temp;
    proxy_temp_path {root}/temp;
    fastcgi_temp_path {root}/temp;
    uwsgi_temp_path {root}/temp;
    scgi_temp_path {root}/temp;
    default_type application/octet-stream;
    server {{
        listen 127.0.0.1:80;
        root {root}/www;
        keepalive_timeout 60s;
        limit_rate {rate};
        {compression}
        {archives}
    }}
}}
"""


class UpdateServers:
    def __init__(self, root: Path, rate=0, fault=None, compress=False):
        """`rate`: the bytes per second that nginx sends of each answer; 0 sends at once. `fault`: "cut" or "stall",
        what happens to the first answer for each archive (faulty_web.py). `compress`: answers are compressed for a
        client that accepts it."""
        self.root = root
        self.www = root / "www"
        self.www.mkdir(parents=True, exist_ok=True)
        (root / "temp").mkdir(exist_ok=True)
        self.fault = fault
        archives = FAULTY_ARCHIVES if fault else ""
        self.compress = compress
        compression = COMPRESSION if compress else ""
        (root / "nginx.conf").write_text(NGINX_CONFIGURATION.format(root=root, rate=rate, archives=archives,
                                                                    compression=compression))
        self._processes = []
        self.dns_answers = True

    def put(self, path, data: bytes):
        """A file that the web server serves at `path`."""
        target = self.www / path.lstrip("/")
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
        if self.compress:
            target.with_name(target.name + ".gz").write_bytes(gzip.compress(data))

    def remove(self, path):
        (self.www / path.lstrip("/")).unlink(missing_ok=True)

    @property
    def launcher(self):
        """The command prefix that runs a program inside the namespace."""
        return ["nsenter", f"--target={self._holder.pid}", *self._user, "--net", "--preserve-credentials"]

    def start(self):
        # The holder owns the namespace; its own process is no more than a sleep. A user without the right to make a
        # network namespace makes it inside a user namespace of its own.
        self._user = [] if os.geteuid() == 0 else ["--user"]
        mapping = [] if os.geteuid() == 0 else ["--user", "--map-root-user"]
        self._holder = subprocess.Popen(["unshare", *mapping, "--net", "--",
                                         "sh", "-c", "ip link set lo up && exec sleep 100000"])
        self._processes.append(self._holder)
        self._wait_for_loopback()
        self.start_dns()
        if self.fault:
            faulty = Path(__file__).with_name("faulty_web.py")
            self._processes.append(subprocess.Popen(
                [*self.launcher, sys.executable, str(faulty), str(self.www), str(FAULTY_PORT), self.fault]))
        self._processes.append(subprocess.Popen(
            [*self.launcher, shutil.which("nginx") or "/usr/sbin/nginx", "-p", str(self.root), "-c",
             str(self.root / "nginx.conf")], stderr=subprocess.DEVNULL))
        return self

    def start_dns(self):
        addresses = [f"--address=/{host}/{SERVER_ADDRESS}" for host in HOSTS]
        self._dns = subprocess.Popen(
            [*self.launcher, shutil.which("dnsmasq") or "/usr/sbin/dnsmasq", "--keep-in-foreground",
             "--conf-file=/dev/null", "--no-resolv", "--no-hosts", "--listen-address=127.0.0.1", "--bind-interfaces",
             "--user=root", "--group=root", "--pid-file=", *addresses])
        self._processes.append(self._dns)

    def stop_dns(self):
        """From now on nobody answers the machine's DNS queries."""
        self._dns.terminate()
        self._dns.wait()
        self._processes.remove(self._dns)

    def _wait_for_loopback(self):
        deadline = time.monotonic() + 10
        while subprocess.run([*self.launcher, "ip", "-o", "link", "show", "lo", "up"], capture_output=True).stdout == b"":
            if time.monotonic() > deadline:
                raise RuntimeError("the network namespace did not come up")
            time.sleep(0.05)

    def stop(self):
        for process in reversed(self._processes):
            process.terminate()
            process.wait()
        self._processes.clear()

    def __enter__(self):
        return self.start()

    def __exit__(self, *_):
        self.stop()

    def join(self, machine):
        """Starts `machine` inside the namespace, on a user network that reaches its loopback."""
        machine.launcher = self.launcher
        machine.network = "user"
        return machine
