#!/usr/bin/env python3
"""The kill campaign: the client is killed at random moments while it updates from an ordinary web server, its patch
folder is damaged between runs the way a bad disk or a power cut leaves it, and every campaign must end in the game
with nothing damaged ever read.

Each rate has campaigns of its own, on a fresh data folder each: some killed runs, each after fresh damage, then one
run that is let finish and must log in and reach the battle. A run's log may say that the update found a damaged
file and fetched it again; it must never show a reader meeting damaged bytes. Prints, for each rate,
NAME TRIED SURVIVED LOST, where the counts are kills, and a lost campaign loses all of its kills.
"""

import argparse
import hashlib
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time
from pathlib import Path

# What a reader says when it meets damaged bytes. The update's own "is damaged, and is fetched again" is the check
# doing its work, and is counted apart.
DAMAGE_READ = re.compile(r"damaged data|not a bundle|is damaged(?!, and is fetched again)")
REFETCH = "is damaged, and is fetched again"
MD5_NAME = re.compile(r"^[0-9a-f]{32}$")
UPDATE_STARTED = "EventTracking 3:"  # the version service is asked
UPDATE_ENDED = "sceneType:Login"  # the update is over and the login screen is on its way
KINDS = ("truncated", "emptied", "zeroed", "cut part", "short rename", "list cut")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class WebServer:
    """The patch folder and the version reply behind an ordinary web server, on loopback, at a per-connection rate."""

    def __init__(self, folder, patch, rate):
        self.folder = folder
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "service").mkdir(exist_ok=True)
        for attempt in range(3):
            self.port = free_port()
            (folder / "nginx.conf").write_text(f"""daemon off;
master_process off;
pid {folder}/nginx.pid;
error_log {folder}/error.log warn;
events {{ worker_connections 64; }}
http {{
    default_type application/octet-stream;
    access_log {folder}/access.log;
    client_body_temp_path {folder}/body;
    proxy_temp_path {folder}/proxy;
    fastcgi_temp_path {folder}/fastcgi;
    uwsgi_temp_path {folder}/uwsgi;
    scgi_temp_path {folder}/scgi;
    server {{
        listen 127.0.0.1:{self.port};
        location /service/ {{ alias {folder}/service/; }}
        location /patch/android/ {{ alias {patch}/; limit_rate {rate}; }}
    }}
}}
""")
            self.process = subprocess.Popen(
                ["/usr/sbin/nginx", "-p", f"{folder}/", "-c", str(folder / "nginx.conf"), "-e", str(folder / "error.log")])
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline and self.process.poll() is None:
                try:
                    socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                    return
                except OSError:
                    time.sleep(0.01)
            self.stop()
        raise RuntimeError("the web server did not start: " + (folder / "error.log").read_text())

    def url(self, path):
        return f"http://127.0.0.1:{self.port}{path}"

    def serve(self, app_version, res_version):
        reply = ('{"status": "0", "msg": {"data": [{"version": "%s", "resVersion": "%s", "patch": "%s"}]}}' %
                 (app_version, res_version, self.url("/patch/")))
        (self.folder / "service" / "version").write_text(reply)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()


class Rate:
    """The campaigns at one rate, with their counts."""

    def __init__(self, arguments, rate, kills, work, seed):
        self.arguments, self.rate, self.kills_wanted = arguments, rate, kills
        self.work, self.random = work, random.Random(seed)
        self.name = f"kills/{rate // 1024} KiB/s" if rate else "kills/unlimited"
        self.kills = self.lost_kills = self.campaigns = self.lost_campaigns = 0
        self.mid_update = self.mid_file = self.refetched = 0
        self.damage = {kind: 0 for kind in KINDS}
        self.problems = []
        self.runs = 0

    # One start of the client; gives the process and its log.
    def start(self, data, script):
        self.runs += 1
        log = self.work / "logs" / f"run{self.runs:05}.log"
        command = ["stdbuf", "-oL", "-eL", self.arguments.player, "--release", str(self.release), "--headless",
                   "--tour", self.arguments.tour, "--lua", str(script), "--data-dir", str(data), "--version-url", self.web.url("/service/version"),
                   "--seed", str(self.random.randrange(1 << 30)), "--verbose"]
        with open(log, "w") as out:
            process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT)
        return process, log

    def finish(self, data, script):
        process, log = self.start(data, script)
        started = time.monotonic()
        try:
            code = process.wait(timeout=self.arguments.patience)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            code = "timeout"
        return code, log, time.monotonic() - started

    def calibrate(self):
        """How long a start takes with everything to fetch, and with nothing."""
        data = self.work / "calibration"
        shutil.rmtree(data, ignore_errors=True)
        code, log, full = self.finish(data, self.arguments.quiet_script)
        if code != 0:
            raise RuntimeError(f"{self.name}: a fresh install does not finish ({code}); see {log}")
        code, log, none = self.finish(data, self.arguments.quiet_script)
        if code != 0:
            raise RuntimeError(f"{self.name}: a second start does not finish ({code}); see {log}")
        self.fixed, self.download = none, max(0.2, full - none)
        shutil.rmtree(data, ignore_errors=True)

    def missing_share(self, data):
        have = 0
        patches = data / "Patches"
        if patches.is_dir():
            for file in patches.iterdir():
                if MD5_NAME.match(file.name) and file.name in self.sizes and file.stat().st_size == self.sizes[file.name]:
                    have += self.sizes[file.name]
        return max(0.0, 1 - have / self.total)

    def damage_between_runs(self, data):
        patches = data / "Patches"
        finished = sorted(f for f in patches.iterdir() if MD5_NAME.match(f.name)) if patches.is_dir() else []
        kind = self.random.choice(KINDS)
        if kind == "list cut":
            listed = data / "Version" / "version"
            if not listed.exists():
                return
            body = listed.read_bytes()
            listed.write_bytes(body[:self.random.randrange(len(body) + 1)])
        elif not finished:
            return
        else:
            file = self.random.choice(finished)
            body = file.read_bytes()
            size = len(body)
            cut = self.random.randrange(size) if size else 0
            if kind == "truncated":
                file.write_bytes(body[:cut])
            elif kind == "emptied":
                file.write_bytes(b"")
            elif kind == "zeroed":
                # A block of zeros in place, as a disk loses one; at its size, so that only its digest tells.
                start = self.random.randrange(size) if size else 0
                length = min(size - start, self.random.choice((1, 512, 4096, size)))
                with open(file, "r+b") as out:
                    out.seek(start)
                    out.write(bytes(length))
            elif kind == "cut part":
                # Power lost while it downloaded: the partial file is shorter than what was written, and may end in
                # zeros where the data had not reached the disk.
                file.unlink()
                tail = self.random.randrange(size - cut + 1) if size > cut else 0
                (patches / (file.name + ".part")).write_bytes(body[:cut] + bytes(tail))
            else:
                # Power lost after the rename, before the data reached the disk: the name is final, the body short
                # or ending in zeros.
                file.write_bytes(body[:cut] + (bytes(size - cut) if self.random.random() < 0.5 else b""))
        self.damage[kind] += 1

    def await_update(self, process, log):
        """Whether the run is still going once its update has begun."""
        deadline = time.monotonic() + self.arguments.patience
        while time.monotonic() < deadline and process.poll() is None:
            if UPDATE_STARTED in log.read_text(errors="replace"):
                return True
            time.sleep(0.005)
        return process.poll() is None

    def read_damage(self, log):
        text = log.read_text(errors="replace")
        self.refetched += text.count(REFETCH)
        return [line for line in text.splitlines() if DAMAGE_READ.search(line)]

    def wrong_files(self, data):
        wrong = []
        for file in (data / "Patches").iterdir():
            if MD5_NAME.match(file.name) and hashlib.md5(file.read_bytes()).hexdigest() != file.name:
                wrong.append(file.name)
        return wrong

    def campaign(self, kills):
        data = self.work / "data"
        shutil.rmtree(data, ignore_errors=True)
        problems, logs = [], []
        done = 0
        while done < kills:
            if self.random.random() < self.arguments.damage_share:
                self.damage_between_runs(data)
            process, log = self.start(data, self.arguments.quiet_script)
            logs.append(log)
            if not self.await_update(process, log):
                continue  # it finished first: no kill, but the next run meets the same folder
            # Anywhere in what is left to fetch, or in the check and the renames after it.
            moment = self.random.uniform(0, self.download * self.missing_share(data) + self.arguments.tail)
            try:
                process.wait(timeout=moment)
                continue
            except subprocess.TimeoutExpired:
                pass
            patches = data / "Patches"
            if patches.is_dir() and any(f.suffix == ".part" for f in patches.iterdir()):
                self.mid_file += 1
            process.send_signal(signal.SIGKILL)
            process.wait()
            text = log.read_text(errors="replace")
            if UPDATE_STARTED in text and UPDATE_ENDED not in text:
                self.mid_update += 1
            done += 1
        self.damage_between_runs(data)
        code, log, _ = self.finish(data, self.arguments.play_script)
        logs.append(log)
        if code != 0:
            problems.append(f"the last run did not end playing ({code}): {log}")
        for each in logs:
            problems += [f"{each.name}: {line}" for line in self.read_damage(each)]
        problems += [f"a wrong file is left: {name}" for name in self.wrong_files(data)]
        self.campaigns += 1
        self.kills += done
        if problems:
            self.lost_campaigns += 1
            self.lost_kills += done
            self.problems += problems
            keep = self.work / f"lost{self.campaigns}"
            keep.mkdir(exist_ok=True)
            for each in logs:
                shutil.copy(each, keep)
        for each in logs:
            each.unlink()

    def prepare(self):
        (self.work / "logs").mkdir(parents=True, exist_ok=True)
        self.release = self.work / "release"
        source = Path(self.arguments.release)
        if not self.release.exists():
            # A package with no bundles of its own, so that every bundle is downloaded.
            self.release.mkdir(parents=True)
            shutil.copytree(source / "patch", self.release / "patch")
            shutil.copy(source / "release.txt", self.release)
            shutil.copy(source / "expansion" / "marchland.apk", self.release / "marchland.apk")
            generated = source.parent / "generated"
            if generated.exists() and not (self.work / "generated").exists():
                (self.work / "generated").symlink_to(generated)
        self.versions = (self.release / "release.txt").read_text().split()
        self.sizes = {f.name: f.stat().st_size for f in (self.release / "patch").iterdir() if MD5_NAME.match(f.name)}
        self.total = sum(self.sizes.values())

    def run(self):
        self.web = None
        try:
            self.prepare()
            self.web = WebServer(self.work / "web", self.release / "patch", self.rate)
            self.web.serve(self.arguments.app_version, self.versions[1])
            self.calibrate()
            while self.kills < self.kills_wanted and time.monotonic() < self.arguments.deadline:
                self.campaign(min(self.arguments.campaign_kills, self.kills_wanted - self.kills))
        except Exception as error:  # reported as a loss of what was left
            self.problems.append(f"the campaign stopped: {error}")
            self.lost_kills += self.kills_wanted - self.kills
            self.kills = self.kills_wanted
        finally:
            if self.web:
                self.web.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--player", required=True, help="the driver executable, marchland-play")
    parser.add_argument("--release", required=True, help="the packed sample's release folder")
    parser.add_argument("--work", required=True, help="a folder for the campaigns' files")
    parser.add_argument("--kills", type=int, default=1000, help="in all, shared between the rates")
    parser.add_argument("--rates", default="0,1048576,262144",
                        help="bytes a second for each connection, 0 for no limit, comma-separated")
    parser.add_argument("--campaign-kills", type=int, default=10, help="kills before the run that must finish")
    parser.add_argument("--damage-share", type=float, default=0.6, help="how often a run starts on fresh damage")
    parser.add_argument("--minutes", type=float, default=0, help="stop starting campaigns after so long; 0 for none")
    parser.add_argument("--tail", type=float, default=0.6,
                        help="seconds after the last byte during which a kill still counts as in the update")
    parser.add_argument("--patience", type=float, default=120, help="seconds a finishing run may take")
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--app-version", default="1.0.0.0")
    parser.add_argument("--tour", required=True, help="the folder of the tour's stops")
    parser.add_argument("--script-folder", required=True, help="where the two play scripts are")
    arguments = parser.parse_args()
    arguments.deadline = time.monotonic() + arguments.minutes * 60 if arguments.minutes else float("inf")
    arguments.quiet_script = Path(arguments.script_folder).resolve() / "kills-login.lua"
    arguments.play_script = Path(arguments.script_folder).resolve() / "kills-play.lua"
    rates = [int(rate) for rate in arguments.rates.split(",")]
    print(f"kill campaign seed {arguments.seed}", file=sys.stderr)

    # Absolute, as the web server takes its folders from where it stands.
    work = Path(arguments.work).resolve()
    arguments.release = str(Path(arguments.release).resolve())
    arguments.tour = str(Path(arguments.tour).resolve())
    # Its own copy, so that a build made meanwhile changes nothing under a running campaign.
    work.mkdir(parents=True, exist_ok=True)
    arguments.player = shutil.copy(arguments.player, work / "marchland-play")
    each = [Rate(arguments, rate, arguments.kills // len(rates) + (i < arguments.kills % len(rates)),
                 work / f"rate{rate}", arguments.seed + i) for i, rate in enumerate(rates)]
    threads = [threading.Thread(target=rate.run) for rate in each]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()

    lost = False
    for rate in each:
        print(f"{rate.name:<48} {rate.kills:>10} {rate.kills - rate.lost_kills:>10} {rate.lost_kills:>10}", flush=True)
        damage = ", ".join(f"{count} {kind}" for kind, count in rate.damage.items())
        print(f"  {rate.campaigns} campaigns ({rate.lost_campaigns} lost), {rate.mid_update} kills mid-update, "
              f"{rate.mid_file} mid-file; damage: {damage}; {rate.refetched} damaged files found and fetched again",
              file=sys.stderr)
        for problem in rate.problems[:20]:
            print(f"  {problem}", file=sys.stderr)
        lost = lost or rate.lost_kills > 0 or bool(rate.problems)
    return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())
