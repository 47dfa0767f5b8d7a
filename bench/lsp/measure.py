#!/usr/bin/env python3
"""Times `tinkerly lsp` on the synthetic 2,000-form project as an editor
would use it: initialize to the first diagnostics, a keystroke's
diagnostics in a 5,000-line module, references to a common word against
`rg -F -i -w` on the same files, and the server's peak memory against the
project's bytes. Usage: measure.py TINKERLY [FORMS]"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


class Client:
    def __init__(self, exe, root):
        self.proc = subprocess.Popen([exe, "lsp"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.root = root
        self.next_id = 1

    def send(self, message):
        body = json.dumps(message).encode()
        self.proc.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.proc.stdin.flush()

    def receive_raw(self):
        header = b""
        while not header.endswith(b"\r\n\r\n"):
            header += self.proc.stdout.read(1)
        length = int(header.split(b":")[1].split(b"\r\n")[0])
        return self.proc.stdout.read(length)

    def receive(self):
        return json.loads(self.receive_raw())

    def request(self, method, params):
        rid = self.next_id
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": rid, "method": method, "params": params})
        while True:
            m = self.receive()
            if m.get("id") == rid:
                return m

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def wait_diagnostics(self, uri=None):
        while True:
            m = self.receive()
            if m.get("method") == "textDocument/publishDiagnostics" and (
                    uri is None or m["params"]["uri"] == uri):
                return m

    def peak_kb(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def module_text(lines):
    out = ['Attribute VB_Name = "Big"', "Option Explicit"]
    while len(out) < lines - 4:
        n = len(out)
        out += ["Public Sub Proc%d(ByVal x As Integer)" % n, "    If x > %d Then" % n,
                "        Text0 = Text0 & x", "    End If", "End Sub"]
    return "\r\n".join(out) + "\r\n"


def main():
    exe = os.path.abspath(sys.argv[1])
    forms = sys.argv[2] if len(sys.argv) > 2 else "2000"
    work = tempfile.mkdtemp()
    try:
        subprocess.run([sys.executable, os.path.join(HERE, "..", "check", "make_project.py"), work,
                        forms], check=True)
        big = os.path.join(work, "Big.bas")
        with open(big, "w", newline="") as f:
            f.write(module_text(5000))
        with open(os.path.join(work, "Synthetic.vbp"), "a", newline="") as f:
            f.write("Module=Big; Big.bas\r\n")
        project_bytes = sum(os.path.getsize(os.path.join(d, n))
                            for d, _, names in os.walk(work) for n in names)

        # Initialize to the first diagnostics, best of three.
        starts = []
        for _ in range(3):
            c = Client(exe, work)
            t0 = time.perf_counter()
            c.request("initialize", {"processId": os.getpid(), "rootUri": "file://" + work,
                                     "capabilities": {},
                                     "initializationOptions": {"debounceMs": 0}})
            c.notify("initialized", {})
            c.wait_diagnostics()
            starts.append(time.perf_counter() - t0)
            c.proc.kill()
            c.proc.wait()

        c = Client(exe, work)
        c.request("initialize", {"processId": os.getpid(), "rootUri": "file://" + work,
                                 "capabilities": {}, "initializationOptions": {"debounceMs": 0}})
        c.notify("initialized", {})
        uri = "file://" + big
        with open(big, newline="") as f:
            text = f.read()
        c.notify("textDocument/didOpen", {"textDocument": {"uri": uri, "languageId": "vb",
                                                           "version": 1, "text": text}})
        c.wait_diagnostics(uri)
        # A keystroke: one character typed in line 2,500, then its diagnostics.
        keys = []
        for i in range(30):
            t0 = time.perf_counter()
            c.notify("textDocument/didChange", {
                "textDocument": {"uri": uri, "version": i + 2},
                "contentChanges": [{"range": {"start": {"line": 2500, "character": 8},
                                              "end": {"line": 2500, "character": 8}},
                                    "text": "x" if i % 2 == 0 else ""}] if i % 2 == 0 else [
                    {"range": {"start": {"line": 2500, "character": 8},
                               "end": {"line": 2500, "character": 9}}, "text": ""}]})
            c.wait_diagnostics(uri)
            keys.append(time.perf_counter() - t0)

        # References to a word on every form, against ripgrep over the same files.
        form_uri = "file://" + os.path.join(work, "forms", "frmF0000.frm")
        # Until the whole answer is in, as rg's until its last line is out;
        # decoding the JSON is the client's business.
        refs = []
        count = 0
        for i in range(5):
            t0 = time.perf_counter()
            c.send({"jsonrpc": "2.0", "id": 1000 + i, "method": "textDocument/references",
                    "params": {"textDocument": {"uri": form_uri},
                               "position": {"line": 114, "character": 6},
                               "context": {"includeDeclaration": True}}})
            while True:
                raw = c.receive_raw()
                if b'"id":%d' % (1000 + i) in raw[:40]:
                    break
            refs.append(time.perf_counter() - t0)
            count = len(json.loads(raw)["result"])
        files = [os.path.join(work, "forms", n) for n in sorted(os.listdir(os.path.join(work, "forms")))
                 if n.endswith(".frm")] + [os.path.join(work, n) for n in sorted(os.listdir(work))
                                           if n.endswith(".bas")]
        rg_times = []
        rg_count = 0
        if shutil.which("rg"):
            for _ in range(5):
                t0 = time.perf_counter()
                # Every match with its line and column, as references need.
                out = subprocess.run(["rg", "-F", "-i", "-w", "-o", "-n", "--column", "Text0"] +
                                     files, capture_output=True).stdout
                rg_times.append(time.perf_counter() - t0)
                rg_count = out.count(b"\n")
        peak = c.peak_kb()
        c.request("shutdown", None)
        c.notify("exit", None)
        c.proc.wait()

        print("project: %s forms, %.1f MB" % (forms, project_bytes / 1e6))
        print("initialize to first diagnostics: %.0f ms (best of 3; goal 1000)" % (min(starts) * 1000))
        print("keystroke to diagnostics, 5,000-line module: %.1f ms median, %.1f ms worst (goal 30)"
              % (median(keys) * 1000, max(keys) * 1000))
        print("references to Text0: %d in %.0f ms median" % (count, median(refs) * 1000))
        if rg_times:
            print("rg -F -i -w -o -n --column on the same files: %d matches in %.0f ms median" %
                  (rg_count, median(rg_times) * 1000))
        print("peak memory: %.1f MB, %.2fx the project's bytes (goal 2x)" %
              (peak / 1024, peak * 1024 / project_bytes))
    finally:
        shutil.rmtree(work)


main()
