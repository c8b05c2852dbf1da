# SPDX-License-Identifier: GPL-3.0-or-later
"""A private sound server and speech service, for the checks and the benchmark that listen to Palabrix.

PulseAudio runs with one null sink, in a runtime folder and a home of its own; speech-dispatcher is
started by the program's first request there (its client library spawns it) and speaks through that
sink; parec records the sink's monitor, and every chunk it hands over is stamped with the time it was
read (time.monotonic(), the CLOCK_MONOTONIC the driver stamps its requests with) and its loudest sample.
"""

import os
import shutil
import signal
import subprocess
import threading
import time
from array import array

SINK = "palabrix_test"
RATE = 16000
SPEECHD = "/usr/bin/speech-dispatcher"
ESPEAK_MODULE = "/usr/lib/speech-dispatcher-modules/sd_espeak-ng"
SPEECHD_PLUGIN_GLOB = "qt6/plugins/texttospeech/libqtexttospeech_speechd.so"
# A sample louder than this is sound; the null sink's silence is all zeros.
LOUD = 200


def missing(module_folder):
    """What this machine lacks to listen to the program speaking, or None."""
    for tool in ("pulseaudio", "pactl", "parec"):
        if not shutil.which(tool):
            return f"{tool} is not installed (pulseaudio, pulseaudio-utils)"
    if not os.access(SPEECHD, os.X_OK):
        return "speech-dispatcher is not installed"
    if not os.access(ESPEAK_MODULE, os.X_OK):
        return "speech-dispatcher's espeak-ng module is not installed (speech-dispatcher-espeak-ng)"
    if not any(os.path.exists(os.path.join(d, SPEECHD_PLUGIN_GLOB))
               for d in ("/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib")):
        return "Qt TextToSpeech's speech-dispatcher plugin is not installed (qt6-speech-speechd-plugin)"
    if not os.path.exists(os.path.join(module_folder, "palabrix_speech.so")):
        return "the program was built without its speech module (qt6-speech-dev, qt6-declarative-dev)"
    return None


def _alive(pid):
    """Whether the process runs; one that ended and waits for its parent to see it does not."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class Driver:
    """speech_say, the program's speech module behind a line on standard input."""

    def __init__(self, program, module_folder, env, log):
        self.process = subprocess.Popen([program, module_folder], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=log, env=env, text=True, bufsize=1)
        self.notices = []

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def answer(self, prefix):
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError(f"speech_say ended before answering {prefix!r}")
            line = line.rstrip("\n")
            if line.startswith("notice "):
                self.notices.append(line[len("notice "):])
                continue
            if line.startswith(prefix + " "):
                return line[len(prefix) + 1:]

    def say(self, text, language="es", slow=False):
        """Asks for `text`; returns the time just before the request."""
        self.send(f"{'slow' if slow else 'say'} {language} {text}")
        return float(self.answer("said"))

    def voices(self):
        self.send("voices")
        problem, spanish, english = self.answer("voices").split("|")
        return int(problem), spanish, english

    def close(self):
        if self.process.poll() is None:
            try:
                self.send("quit")
                self.process.stdin.close()
            except BrokenPipeError:
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def _few_voices(folder):
    """espeak-ng's data with Spain's and Latin America's Spanish and British and American English alone,
    no variants: some 4 voices where there are 13,000 (for the sanitizer builds, where the speech
    client library's reading of the voice list takes minutes). Returns the folder for ESPEAK_DATA_PATH."""
    real = None
    for lib in ("/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib", "/usr/share"):
        if os.path.isdir(os.path.join(lib, "espeak-ng-data", "lang")):
            real = os.path.join(lib, "espeak-ng-data")
            break
    if real is None:
        raise RuntimeError("espeak-ng's data is not installed (espeak-ng-data)")
    data = os.path.join(folder, "espeak", "espeak-ng-data")
    os.makedirs(os.path.join(data, "voices", "!v"))
    os.makedirs(os.path.join(data, "lang", "roa"))
    os.makedirs(os.path.join(data, "lang", "gmw"))
    for entry in os.listdir(real):
        if entry not in ("voices", "lang"):
            os.symlink(os.path.join(real, entry), os.path.join(data, entry))
    for kept in ("roa/es", "roa/es-419", "gmw/en", "gmw/en-US"):
        os.symlink(os.path.join(real, "lang", kept), os.path.join(data, "lang", kept))
    return os.path.dirname(data)


class SpeechRig:
    """`few_voices`: espeak-ng's four Spanish and English voices alone; `session_bus`: the programs keep
    the desktop session bus they were given (the accessibility bus is found through it)."""

    def __init__(self, folder, few_voices=False, session_bus=False):
        self.folder = folder
        runtime = os.path.join(folder, "runtime")
        home = os.path.join(folder, "home")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        os.makedirs(home, exist_ok=True)
        self.runtime = runtime
        env = {k: v for k, v in os.environ.items() if not k.startswith(("PULSE_", "SPEECHD_", "XDG_"))}
        env.update({
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "PULSE_SERVER": "unix:" + os.path.join(runtime, "pulse", "native"),
        })
        if not session_bus or "DBUS_SESSION_BUS_ADDRESS" not in env:
            # Neither the sound server nor the program looks for a desktop session.
            env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
        if few_voices:
            env["ESPEAK_DATA_PATH"] = _few_voices(folder)
        self.env = env
        self.chunks = []
        self.lock = threading.Lock()
        self.server = None
        self.recorder = None
        self.drivers = []
        self.log = open(os.path.join(folder, "rig.log"), "w")
        try:
            self._start_server()
            self._start_recorder()
        except Exception:
            self.close()
            raise

    def _start_server(self):
        self.server = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no",
             "--log-target=stderr", "-L", "module-native-protocol-unix auth-anonymous=1",
             "-L", f"module-null-sink sink_name={SINK} rate={RATE}"],
            env=self.env, stdout=self.log, stderr=self.log)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if self.server.poll() is not None:
                raise RuntimeError(f"pulseaudio ended at once (see {self.log.name})")
            if subprocess.run(["pactl", "info"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                subprocess.run(["pactl", "set-default-sink", SINK], env=self.env, check=True)
                return
            time.sleep(0.05)
        raise RuntimeError("pulseaudio did not start")

    def _start_recorder(self):
        self.recorder = subprocess.Popen(
            ["parec", f"--device={SINK}.monitor", "--raw", "--format=s16le", f"--rate={RATE}", "--channels=1",
             "--latency-msec=5"], env=self.env, stdout=subprocess.PIPE, stderr=self.log)
        threading.Thread(target=self._record, daemon=True).start()
        # The monitor's first chunks are there once it records.
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            with self.lock:
                if self.chunks:
                    return
            time.sleep(0.02)
        raise RuntimeError("parec recorded nothing")

    def _record(self):
        fd = self.recorder.stdout.fileno()
        carry = b""
        while True:
            data = os.read(fd, 4096)
            stamp = time.monotonic()
            if not data:
                return
            data = carry + data
            whole = len(data) // 2 * 2
            carry = data[whole:]
            samples = array("h", data[:whole])
            peak = max((abs(s) for s in samples), default=0)
            with self.lock:
                self.chunks.append((stamp, peak))

    def driver(self, program, module_folder):
        d = Driver(program, module_folder, self.env, self.log)
        self.drivers.append(d)
        return d

    def first_sound(self, after, within):
        """The time of the first loud chunk read after `after`, waiting up to `within` seconds; None."""
        deadline = after + within
        while True:
            with self.lock:
                for stamp, peak in self.chunks:
                    if stamp > after and peak > LOUD:
                        return stamp if stamp <= deadline else None
            if time.monotonic() > deadline:
                return None
            time.sleep(0.005)

    def sound_span(self, after, quiet=0.6, limit=20.0):
        """(first, last) loud chunk after `after`, once `quiet` seconds have passed without sound."""
        end = after + limit
        while time.monotonic() < end:
            with self.lock:
                loud = [stamp for stamp, peak in self.chunks if stamp > after and peak > LOUD]
            now = time.monotonic()
            if loud and now - loud[-1] > quiet:
                return loud[0], loud[-1]
            time.sleep(0.02)
        return None

    def wait_quiet(self, quiet=0.5, limit=20.0):
        """Waits until nothing has sounded for `quiet` seconds."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            with self.lock:
                loud = [stamp for stamp, peak in self.chunks if peak > LOUD]
            if not loud or time.monotonic() - loud[-1] > quiet:
                return
            time.sleep(0.02)

    def _stop_speechd(self):
        # speech-dispatcher writes its pid where its client library started it.
        pid_file = os.path.join(self.runtime, "speech-dispatcher", "pid", "speech-dispatcher.pid")
        try:
            with open(pid_file) as f:
                pid = int(f.read().strip())
        except (OSError, ValueError):
            return
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            return
        for _ in range(100):
            if not _alive(pid):
                return
            time.sleep(0.05)
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    def close(self):
        for d in self.drivers:
            d.close()
        self._stop_speechd()
        for p in (self.recorder, self.server):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        self.log.close()
