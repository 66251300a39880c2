"""A second QEMU machine that is the access concentrator: Debian's kernel with its PPP modules, and pppoe-server
with pppd (the user-mode PPPoE of pppoe-server, over a pseudo-terminal), in an initramfs made here. It joins the firmware's machine through a socket network on loopback."""

import os
import shutil
import subprocess
import time
from pathlib import Path

PATIENCE = 120
SERVER_ADDRESS = "10.0.0.1"
CLIENT_ADDRESS = "10.0.0.2"
# The board's FallbackDnsServer, which the firmware asks once the assigned resolver has not answered in time (as
# when the firmware's first query goes out before the concentrator's side of IPCP is up). Like a public resolver it
# is reached through the session: the concentrator holds that address too.
FALLBACK_DNS_SERVER = "10.0.2.2"
MODULES = ["slhc", "ppp_generic", "ppp_async", "ppp_synctty", "e1000"]
PROGRAMS = ["/usr/sbin/pppoe-server", "/usr/sbin/pppoe", "/usr/sbin/pppd"]

INIT = f"""#!/bin/busybox sh
/bin/busybox --install -s /bin
mkdir -p /proc /sys /dev
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mkdir -p /dev/pts
mount -t devpts devpts /dev/pts
mkdir -p /var/run /var/log /run /tmp
for module in {" ".join(MODULES)}; do insmod /lib/modules/$module.ko; done
ip link set lo up
ip link set eth0 up
pppoe-server -F -I eth0 -S BIOS -C concentrator -L {SERVER_ADDRESS} -R {CLIENT_ADDRESS} -N 1 &
[ -x /usr/sbin/dnsmasq ] && ip addr add {FALLBACK_DNS_SERVER}/32 dev lo
[ -x /usr/sbin/dnsmasq ] && /usr/sbin/dnsmasq -k -u root --no-resolv --no-hosts --log-queries --log-facility=- \
    --address=/factory.ovani.test/{SERVER_ADDRESS} --address=/update.ovani.test/{SERVER_ADDRESS} &
[ -d /www ] && httpd -f -v -p 80 -h /www &
echo "peer: ready"
while ! ip addr show ppp0 2>/dev/null | grep -q {SERVER_ADDRESS}; do sleep 1; done
echo "peer: link up"
if ping -c 3 -W 5 {CLIENT_ADDRESS}; then echo "peer: ping answered"; else echo "peer: ping unanswered"; fi
while true; do sleep 60; done
"""


def _kernel():
    """Debian's kernel whose modules are installed beside it."""
    for image in sorted(Path("/boot").glob("vmlinuz-*"), reverse=True):
        modules = Path("/lib/modules") / image.name.removeprefix("vmlinuz-")
        if (modules / "modules.dep").exists():
            return image, modules
    raise RuntimeError("Debian's kernel with its modules is not installed (see tools/packages.txt)")


def _libraries(program):
    found = []
    for line in subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout.splitlines():
        parts = line.split()
        path = parts[2] if "=>" in parts and len(parts) > 2 else parts[0]
        if path.startswith("/"):
            found.append(path)
    return found


def _copy(root, source, target=None):
    destination = root / (target or source).lstrip("/")
    destination.parent.mkdir(parents=True, exist_ok=True)
    shutil.copy2(os.path.realpath(source), destination)


def make_initramfs(folder, auth, account, password, www=None):
    """The concentrator's whole system, asking for PAP or CHAP with one account. With `www` (path to bytes) it is
    also the update server: a resolver for the update hosts and a web server, reached only through the session."""
    image, modules = _kernel()
    root = folder / "root"
    shutil.rmtree(root, ignore_errors=True)
    _copy(root, "/bin/busybox")
    dependencies = {}
    for line in (modules / "modules.dep").read_text().splitlines():
        name, _, _ = line.partition(":")
        dependencies[Path(name).name.split(".ko")[0]] = name
    for module in MODULES:
        _copy(root, str(modules / dependencies[module]), f"/lib/modules/{module}.ko")
    for program in PROGRAMS:
        _copy(root, program)
        for library in _libraries(program):
            _copy(root, library)
    if www:
        for program in ["/usr/sbin/dnsmasq"]:
            _copy(root, program)
            for library in _libraries(program):
                _copy(root, library)
        for path, data in www.items():
            target = root / "www" / path.lstrip("/")
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(data)
    ppp = root / "etc/ppp"
    ppp.mkdir(parents=True, exist_ok=True)
    (ppp / "options").write_text("")
    (ppp / "pppoe-server-options").write_text(
        f"require-{auth}\nlcp-echo-interval 5\nlcp-echo-failure 3\nms-dns {SERVER_ADDRESS}\n"
        "debug\nlogfile /dev/console\n")
    secrets = f'"{account}" * "{password}" *\n'
    (ppp / "pap-secrets").write_text(secrets)
    (ppp / "chap-secrets").write_text(secrets)
    (root / "etc/passwd").write_text("root:x:0:0:root:/:/bin/sh\n")
    (root / "init").write_text(INIT)
    (root / "init").chmod(0o755)
    archive = folder / "peer.cpio"
    files = subprocess.run(["find", "."], cwd=root, capture_output=True, check=True).stdout
    with archive.open("wb") as output:
        subprocess.run(["cpio", "--quiet", "-o", "-H", "newc"], cwd=root, input=files, stdout=output, check=True)
    return image, archive


class PppPeer:
    def __init__(self, folder, auth="pap", account="ovani", password="pass-word", port=0, www=None):
        self.folder = Path(folder)
        self.www = www
        self.auth, self.account, self.password = auth, account, password
        self.port = port
        self.process = None

    @property
    def log(self):
        path = self.folder / "peer.log"
        return path.read_text(errors="replace") if path.exists() else ""

    def network(self, own_port, peer_port):
        """The -netdev of the other machine that reaches this one."""
        return f"socket,udp=127.0.0.1:{peer_port},localaddr=127.0.0.1:{own_port}"

    def start(self, own_port, peer_port):
        image, archive = make_initramfs(self.folder, self.auth, self.account, self.password, self.www)
        self.process = subprocess.Popen(
            ["qemu-system-x86_64", "-machine", "pc", "-m", "256", "-nographic", "-no-reboot",
             "-kernel", str(image), "-initrd", str(archive), "-append", "console=ttyS0 panic=-1",
             "-serial", f"file:{self.folder / 'peer.log'}", "-monitor", "none",
             "-netdev", f"socket,id=n0,udp=127.0.0.1:{peer_port},localaddr=127.0.0.1:{own_port}",
             "-device", "e1000,netdev=n0,mac=52:54:00:ac:00:01"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_for("peer: ready")
        return self

    def wait_for(self, text, timeout=PATIENCE):
        end = time.monotonic() + timeout
        while text not in self.log:
            if time.monotonic() > end or self.process.poll() is not None:
                raise AssertionError(f"the concentrator never printed {text!r}:\n{self.log[-3000:]}")
            time.sleep(0.2)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
